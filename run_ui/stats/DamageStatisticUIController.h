// DamageStatisticUIController: the run's damage sources ranked by total damage.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "creatures/DamageOrigin.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "run/RunForward.h"
#include "run_ui/BaseUIController.h"

namespace Engine {
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace Engine

namespace Quarn::UI {

class DamageColorManager;

/// One row: the source's short name, its total and a bar of its share, in its colour.
class DamageStatisticItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> valueLabel;
    Engine::Ref<Engine::Text> originLabel;
    Engine::Ref<Engine::Image> fill;
    Engine::Ref<Engine::Slider> slider;

    void SetUp(Game::DamageOrigin origin, const std::string& valueStr, const Engine::Color& bgColor,
               float fillAmount);
    /// The source's shown name: the part of its name between the first underscore and the
    /// next one ("Scroll_HolyArrow" shows as "HolyArrow"), the whole name without one.
    static std::string ShortName(Game::DamageOrigin origin);
};

/// While the run's damage statistics are switched on, ranks every source that has dealt damage
/// by its total, largest first, and redraws the rows each frame. Equal totals keep the order in
/// which their sources first appeared (a strict, stable ordering). A restart starts the ranking
/// afresh and hides the previous run's rows, so they never stand beside the new ones; a total
/// sum of 0 draws empty bars rather than dividing by zero.
class DamageStatisticUIController : public BaseUIController {
public:
    struct StatisticData {
        Game::DamageOrigin DmgOrigin = Game::DamageOrigin::Arrow;
        float Dmg = 0.0f;
    };

    Engine::Ref<Engine::SceneObject> itemRoot;
    Engine::ObjectTemplate itemTemplate;
    const DamageColorManager* colorManager = nullptr;

    void Init(Game::GameManager& run) override;
    void OnReset() override;
    void ResetStatic();
    void UpdateDiagram();

    const std::vector<StatisticData>& Ranking() const { return statisticDataList; }
    DamageStatisticItem* RowOf(Game::DamageOrigin origin) const;

    void OnUpdate() override { UpdateDiagram(); }
    void OnDestroy() override;

private:
    std::map<Game::DamageOrigin, Engine::Ref<DamageStatisticItem>> templateDict;
    std::vector<StatisticData> statisticDataList;
    Engine::Ref<Game::GameManager> run_;
};

}  // namespace Quarn::UI
