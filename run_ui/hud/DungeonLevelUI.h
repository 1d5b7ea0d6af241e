// DungeonLevelUI: the chapter and level label of the run screen.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "run/RunForward.h"
#include "run_ui/BaseUIController.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Quarn::Game {
struct AreaNode;
class WorldGenerator;
}  // namespace Quarn::Game

namespace Quarn::UI {

/// Follows each newly built area node: "<chapter>. <mode> <level>" in the story modes, the
/// challenge's name and the level in the challenges, redrawn at most once a frame.
class DungeonLevelUI : public BaseUIController {
public:
    Engine::Ref<Engine::Text> levelText;
    std::int32_t currentLevel = 0;
    Engine::Ref<Engine::Image> label;
    Engine::Color normalModeColor = Engine::Color::FromBytes(60, 120, 200);
    Engine::Color hardModeColor = Engine::Color::FromBytes(200, 110, 40);
    Engine::Color hellModeColor = Engine::Color::FromBytes(180, 40, 60);

    void Init(Game::GameManager& run) override;
    void OnReset() override;
    void UpdateLabelText(Game::AreaNode* node, bool isFirstCreate);
    void SetLabelText();
    static std::string GetLabelText(int level);
    void UpdateLabelColor();
    void InitLabelColorByMode();

    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Subscribe(bool add);

    bool needRefresh = false;
    Engine::Ref<Game::GameManager> run_;
    Engine::Ref<Game::WorldGenerator> world_;
};

}  // namespace Quarn::UI
