// GachaInfoPanel: the chances of each rarity at each pet draw level.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/config/ItemRarity.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine
namespace Quarn::Game {
struct GachaLevelData;
}

namespace Quarn::Lobby {

/// One rarity's chance on the information panel.
class GachaRarityRow : public Engine::Component {
public:
    Engine::Ref<Engine::Text> m_txtRate;

    void Setup(Common::ItemRarity rarity, float rate);
    /// "{0:0.00}%" of max(rate, 0) x 100.
    static std::string ToPercent(float rate);
};

/// Pages through the draw levels, starting at the player's, and shows each rarity's chance as
/// the draw rolls it: a weight after the first weight of 0 is never reached, so its rarity
/// shows 0.00%, and the chances shown always add up to what is drawn.
class GachaInfoPanel : public UI::UIPanel {
public:
    Engine::Ref<Engine::Text> m_txtLevel;
    Engine::Ref<Engine::SceneObject> m_btnPrev;
    Engine::Ref<Engine::SceneObject> m_btnNext;
    std::vector<Engine::Ref<GachaRarityRow>> m_rowsPool;
    int m_currentLevel = 1;
    int m_minLevel = 1;
    int m_maxLevel = 1;
    const std::vector<Game::GachaLevelData>* m_gachaLevels = nullptr;

    void Refresh();
    void OnClickPrev();
    void OnClickNext();

    /// The chance the draw gives weight slot i of the row.
    static float DrawnRate(const Game::GachaLevelData& row, std::size_t i);

protected:
    void OnOpenPanel() override;
};

}  // namespace Quarn::Lobby
