// GameScenes: the game's scenes by name and the builders that author them.
#pragma once

#include "app/SceneNames.h"
#include "content/scenes/GameSceneSetup.h"

namespace Engine {
class Scene;
class SceneManager;
}  // namespace Engine
namespace Quarn::Main {
class MainManager;
class PlayState;
}  // namespace Quarn::Main

namespace Quarn::Content {

/// The scenes of the app and their contents. "Init" is the start scene: the app root and the
/// other managers with authored references sit at its root, so they are kept across every load.
/// "Login", "Lobby" and "PrototypeScene" are the scenes the app root and the run move between;
/// their content grows with the subsystems that fill them.
class GameScenes {
public:
    static constexpr const char* Init = Main::SceneNames::Init;
    static constexpr const char* Login = Main::SceneNames::Login;
    static constexpr const char* Lobby = Main::SceneNames::Lobby;
    static constexpr const char* Run = Main::SceneNames::Run;

    /// Registers every scene's builder; the setup is copied into the builders.
    static void Register(Engine::SceneManager& scenes, const GameSceneSetup& setup);

    /// The start scene: "MainManager" (with the save keeper beside it and the start-up
    /// background "InitBG" under it), "ResourcesManager", "DialogManager" (with the pop-up
    /// canvas under it), "AudioManager", "LoadingManager", "PanelManager", "DiscordNotifier"
    /// and "AttributionManager" at its root. The app root made, which Register hands to the
    /// later scenes' builders.
    static Main::MainManager& BuildInit(Engine::Scene& scene, const GameSceneSetup& setup);
    /// The login scene: its screen and the login manager that runs the steps under the start
    /// scene's app root (app; none without one).
    static void BuildLogin(Engine::Scene& scene, const GameSceneSetup& setup, Main::PlayState* app);
    /// The lobby scene: a placeholder screen with the player's name and currencies; its panels
    /// are handed the start scene's app root and its save keeper (root; none without one).
    static void BuildLobby(Engine::Scene& scene, const GameSceneSetup& setup,
                           Main::MainManager* root);
    /// The run scene with its root manager, handed the start scene's app root (app; none
    /// without one).
    static void BuildRun(Engine::Scene& scene, const GameSceneSetup& setup, Main::PlayState* app);
};

}  // namespace Quarn::Content
