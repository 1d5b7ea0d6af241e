// SpeedButtonContent: the run screen's game-speed button.
#pragma once

namespace Engine {
class Scene;
}  // namespace Engine

namespace Quarn::Game {
class SpeedUpBtnController;
}  // namespace Quarn::Game

namespace Quarn::Content {

/// Builds the speed button in the top right corner of the run screen on a canvas of its own
/// (under the run's panels, so an open panel covers it): a press steps the game speed, and the
/// caption of the current level ("x1", "x1.5", "x2", "x5") is the one on show.
Game::SpeedUpBtnController& BuildSpeedButton(Engine::Scene& scene);

}  // namespace Quarn::Content
