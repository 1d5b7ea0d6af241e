// PeripheryTemplates: the lobby's leaderboard, rename, settings and mastery panels, the hero
// preview and the controls that open them.
#pragma once

#include <vector>

namespace Engine {
class Clipboard;
class Scene;
class SceneObject;
class TemplateRegistry;
}  // namespace Engine
namespace Quarn::Main {
struct AppServices;
}
namespace Quarn::Common {
class GameSaveManager;
}  // namespace Quarn::Common

namespace Quarn::Content {

/// Registers "RankPanel", "RenamePanel", "SettingPanel", "MasteryPanel" and "TutorialPanel"
/// (each replaced when registered again). The settings panel is given the preferences store,
/// the browser and the localization of services and the app root's save keeper (keeper; none
/// without one), and the delete-everything control only when withDebugControls is set (builds
/// with debug controls).
void RegisterPeripheryTemplates(Engine::TemplateRegistry& templates,
                                const Main::AppServices& services, Common::GameSaveManager* keeper,
                                bool withDebugControls);
/// The same with the build's own choice of debug controls.
void RegisterPeripheryTemplates(Engine::TemplateRegistry& templates,
                                const Main::AppServices& services, Common::GameSaveManager* keeper);

/// The battle page's buttons of the story and tower leaderboards, in the page's button grid,
/// and the top bar's name made a rename button.
void AddPeripheryButtons(Engine::SceneObject& battleGrid, Engine::SceneObject& playerName);
/// The settings page's button of the settings panel.
void AddSettingsButton(Engine::SceneObject& settingsPage);
/// The hero preview of the lobby: the hero with its arrows, swords and deployed pets (models
/// from templates, which may be null: no pets then).
Engine::SceneObject& BuildLobbyHero(Engine::Scene& scene, Engine::TemplateRegistry* templates);
/// The preview's world around hero: the camera that draws it behind the battle page's clear
/// window, and the ground it walks on. Gives the objects made.
std::vector<Engine::SceneObject*> BuildLobbyStage(Engine::Scene& scene,
                                                  const Engine::SceneObject& hero);

/// The tutorial's manager (listening before the markers announce themselves) and the markers of
/// the controls its steps point at: "Enhance" (the enhancement page's bar button),
/// "GoldUpgradeBtn" (the gold page's upgrade button) and "Start" (the play button).
void AddTutorialTargets(Engine::SceneObject& canvas);
/// The badge tree's rules, fed with the app's loaded tables.
void AddLobbyRedDot(Engine::Scene& scene);

}  // namespace Quarn::Content
