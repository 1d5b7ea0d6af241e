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
class PlayState;
}  // namespace Quarn::Main
namespace Quarn::Common {
class GameSaveManager;
}  // namespace Quarn::Common

namespace Quarn::Content {

/// Registers "RankPanel", "RenamePanel", "SettingPanel", "MasteryPanel" and "TutorialPanel"
/// (each replaced when registered again). The settings panel is given the preferences store,
/// the browser and the localization of services and the save keeper of the app root (app; none
/// without one), and the delete-everything control only when withDebugControls is set (builds
/// with debug controls). The mastery panel reads the gold-upgrade grid of app (none without it).
void RegisterPeripheryTemplates(Engine::TemplateRegistry& templates,
                                const Main::AppServices& services, Main::PlayState* app,
                                bool withDebugControls);
/// The same with the build's own choice of debug controls.
void RegisterPeripheryTemplates(Engine::TemplateRegistry& templates,
                                const Main::AppServices& services, Main::PlayState* app);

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
/// The badge tree's rules, fed with the app's loaded tables and the chapter quests and modes of
/// the app root app (none without one), which outlives the scene.
void AddLobbyRedDot(Engine::Scene& scene, const Main::PlayState* app);

}  // namespace Quarn::Content
