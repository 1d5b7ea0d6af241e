// GameScenes: builders of the start, login, lobby and run scenes.
#include "content/scenes/GameScenes.h"

#include "app/MainManager.h"
#include "app/analytics/AttributionManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/tables/GameDataTables.h"
#include "run/GameManager.h"

namespace Quarn::Content {

void GameScenes::Register(Engine::SceneManager& scenes, const GameSceneSetup& setup) {
    scenes.RegisterScene(Init, [setup](Engine::Scene& scene) { BuildInit(scene, setup); });
    scenes.RegisterScene(Login, &BuildLogin);
    scenes.RegisterScene(Lobby, &BuildLobby);
    scenes.RegisterScene(Run, &BuildRun);
}

void GameScenes::BuildInit(Engine::Scene& scene, const GameSceneSetup& setup) {
    Engine::SceneObject& root = scene.CreateObject("MainManager");
    auto& app = root.AddComponent<Main::MainManager>();
    app.services = setup.services;
    app.m_gameDataManager = &root.AddComponent<Common::GameSaveManager>();
    // The game-data tables are authored references of the app root, read with its scene.
    app.UseTables(Game::GameDataTables::LoadFolder(setup.dataFolder));
    // Under the app root, the background outlives the start scene until "Login" is in.
    app.initBG = &scene.CreateObject("InitBG", &root);

    Engine::SceneObject& attribution = scene.CreateObject("AttributionManager");
    attribution.AddComponent<AttributionManager>().devKey = setup.attributionDevKey;
}

void GameScenes::BuildLogin(Engine::Scene& scene) {
    scene.CreateObject("Login");
}

void GameScenes::BuildLobby(Engine::Scene& scene) {
    scene.CreateObject("Lobby");
}

void GameScenes::BuildRun(Engine::Scene& scene) {
    scene.CreateObject("GameManager").AddComponent<Game::GameManager>();
}

}  // namespace Quarn::Content
