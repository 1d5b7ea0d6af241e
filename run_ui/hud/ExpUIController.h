// ExpUIController: the experience bar and the hero's in-run level.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "run_ui/BaseUIController.h"

namespace Engine {
class Slider;
class Text;
}  // namespace Engine
namespace Quarn::Game {
class ExpManager;
}

namespace Quarn::UI {

/// Follows every experience update: the bar shows the whole experience within the level over
/// the level's limit, the label the level, or "MAX" at the top level (a limit below 1, where
/// the bar shows full rather than dividing by zero).
class ExpUIController : public BaseUIController {
public:
    std::int32_t curLevel = 0;
    float curLevelExp = 0.0f;
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Text> curLevelLabel;

    void Init(Game::GameManager& run) override;
    void OnReset() override;
    void UpdateExpUI(std::int32_t level, float levelExp, std::int32_t levelExpLimit);

    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Ref<Game::ExpManager> experience_;
};

}  // namespace Quarn::UI
