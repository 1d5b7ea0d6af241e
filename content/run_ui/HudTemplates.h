// HudTemplates: the run screen's heads-up display, the pause menu and the pack panel.
#pragma once

#include "engine/assets/ObjectTemplate.h"

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine
namespace Quarn::Game {
class GameManager;
class TempBuffUIContainer;
}  // namespace Quarn::Game
namespace Quarn::UI {
class UIManager;
}

namespace Quarn::Content {

/// Registers "UIPauseMenuPanel" and "UIPackPanel" (the keys the run panel controller loads).
void RegisterHudTemplates(Engine::TemplateRegistry& templates);

/// Builds the run screen's standing readouts on the run's canvas, below the panels: the
/// resources bar with the pause button, the level label, the experience bar, the boss bar,
/// the status, pack and damage-statistics controls, the timed-modifier icons, the hero's
/// health and the upgrade-skill buttons (portrait, inside the phone's safe area), and the
/// gain texts over the hero (under heroNode). Every display controller is listed with the run
/// panel controller. Builds with assertions add the developers' test controls, hidden until
/// their switch is pressed.
void BuildRunHud(Engine::SceneObject& canvas, UI::UIManager& manager,
                 Engine::SceneObject* heroNode);

/// The icons of the timed-modifier sources (placeholders until art exists).
const Game::TempBuffUIContainer& TempBuffIcons();

}  // namespace Quarn::Content
