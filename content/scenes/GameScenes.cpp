// GameScenes: builders of the start, login, lobby and run scenes.
#include "content/scenes/GameScenes.h"

#include "app/MainManager.h"
#include "app/analytics/AttributionManager.h"
#include "app/config/ResourcesManager.h"
#include "content/audio/AudioManagerObject.h"
#include "content/loading/LoadingObjects.h"
#include "content/login/LoginScene.h"
#include "content/run/TrainingArea.h"
#include "content/scenes/LobbyScene.h"
#include "content/scenes/SaveKeeperWiring.h"
#include "content/templates/DialogTemplates.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/tables/GameDataTables.h"
#include "run/GameManager.h"

namespace Quarn::Content {

void GameScenes::Register(Engine::SceneManager& scenes, const GameSceneSetup& setup) {
    scenes.RegisterScene(Init, [setup](Engine::Scene& scene) { BuildInit(scene, setup); });
    scenes.RegisterScene(Login, [setup](Engine::Scene& scene) { BuildLogin(scene, setup); });
    scenes.RegisterScene(Lobby, &BuildLobby);
    scenes.RegisterScene(Run, &BuildRun);
}

void GameScenes::BuildInit(Engine::Scene& scene, const GameSceneSetup& setup) {
    Engine::SceneObject& root = scene.CreateObject("MainManager");
    auto& app = root.AddComponent<Main::MainManager>();
    app.services = setup.services;
    app.m_gameDataManager = &root.AddComponent<Common::GameSaveManager>(
        AppSaveKeeperServices(setup.services.preferences));
    // The game-data tables are authored references of the app root, read with its scene.
    app.UseTables(Game::GameDataTables::LoadFolder(setup.dataFolder));
    // Under the app root, the background outlives the start scene until "Login" is in.
    app.initBG = &scene.CreateObject("InitBG", &root);

    auto& resources = scene.CreateObject("ResourcesManager").AddComponent<Res::ResourcesManager>();
    resources.assetStore = setup.services.assets;
    resources.UseDefaultReferences();

    Engine::SceneObject& dialogRoot = scene.CreateObject("DialogManager");
    auto& dialogs = dialogRoot.AddComponent<Dialog::DialogManager>();
    dialogs.templates = setup.services.templates;
    dialogs.input = setup.services.input;
    dialogs.dialogPrefab = "UIDialog";
    dialogs.toastPrefab = "Toast";
    dialogs.tooltipPrefab = "UITooltip";
    dialogs.canvas = &BuildDialogCanvas(dialogRoot);

    BuildAudioManager(scene, setup.services);
    BuildLoadingManager(scene);
    BuildPanelManager(scene, setup.services.templates);
    BuildDiscordNotifier(scene);

    Engine::SceneObject& attribution = scene.CreateObject("AttributionManager");
    attribution.AddComponent<AttributionManager>().devKey = setup.attributionDevKey;
}

void GameScenes::BuildLogin(Engine::Scene& scene, const GameSceneSetup& setup) {
    BuildLoginScene(scene, setup.services);
}

void GameScenes::BuildLobby(Engine::Scene& scene) {
    BuildLobbyScene(scene);
}

void GameScenes::BuildRun(Engine::Scene& scene) {
    scene.CreateObject("GameManager").AddComponent<Game::GameManager>();
    BuildTrainingArea(scene);
}

}  // namespace Quarn::Content
