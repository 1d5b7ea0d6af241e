// GameScenes: builders of the start, login, lobby and run scenes.
#include "content/scenes/GameScenes.h"

#include <memory>

#include "app/MainManager.h"
#include "content/audio/AudioManagerObject.h"
#include "content/audio/RunAmbience.h"
#include "content/loading/LoadingObjects.h"
#include "content/login/LoginScene.h"
#include "content/run/buffs/BuffContent.h"
#include "content/run/items/ItemContent.h"
#include "content/run/stage/StageContent.h"
#include "content/run/world/WorldContent.h"
#include "content/run_ui/TimedBuffContent.h"
#include "content/scenes/LobbyScene.h"
#include "content/scenes/RunSceneManagers.h"
#include "content/scenes/SaveKeeperWiring.h"
#include "content/templates/DialogTemplates.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/enemy/anim/AnimStateBehaviours.h"
#include "creatures/hero/HeroConfig.h"
#include "economy/ChapterQuestConfigs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "framework/analytics/AttributionManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/debug/DebugObjects.h"
#include "framework/debug/Pebblewick.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/tables/GameDataTables.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"
#include "run/flags/FlagGroupCreator.h"
#include "run/world/TerrainManager.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::Content {

void GameScenes::Register(Engine::SceneManager& scenes, const GameSceneSetup& setup) {
    // State machine files name the enemy behaviours; they must be known before any loads.
    Creature::Enemy::RegisterAnimStateBehaviours();
    // The app root the start scene makes, handed on by the builders of the later scenes (it is
    // kept across every load; null before the start scene or once it has gone).
    auto root = std::make_shared<Engine::Ref<Main::MainManager>>();
    scenes.RegisterScene(Init,
                         [setup, root](Engine::Scene& scene) { *root = &BuildInit(scene, setup); });
    scenes.RegisterScene(
        Login, [setup, root](Engine::Scene& scene) { BuildLogin(scene, setup, root->Get()); });
    scenes.RegisterScene(
        Lobby, [setup, root](Engine::Scene& scene) { BuildLobby(scene, setup, root->Get()); });
    scenes.RegisterScene(
        Run, [setup, root](Engine::Scene& scene) { BuildRun(scene, setup, root->Get()); });
}

Main::MainManager& GameScenes::BuildInit(Engine::Scene& scene, const GameSceneSetup& setup) {
    Engine::SceneObject& root = scene.CreateObject("MainManager");
    auto& app = root.AddComponent<Main::MainManager>();
    app.services = setup.services;
    app.m_gameDataManager = &root.AddComponent<Common::GameSaveManager>(
        AppSaveKeeperServices(setup.services.preferences));
    // The game-data tables are authored references of the app root, read with its scene.
    app.UseTables(Game::GameDataTables::LoadFolder(setup.dataFolder));
    app.m_ChapterQuestConfigs = QuarnQuest::ChapterQuestConfigs::LoadShared(setup.dataFolder);
    QuarnQuest::ChapterQuestConfigs::SetCurrent(app.m_ChapterQuestConfigs);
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
#ifndef NDEBUG
    // The developers' object picker (F3), kept across loads like the start scene's managers.
    Engine::SceneObject& picker = scene.CreateObject("Pebblewick");
    picker.AddComponent<Framework::DontDestroyOnLoadObject>();
    picker.AddComponent<Framework::Pebblewick>();
#endif
    return app;
}

void GameScenes::BuildLogin(Engine::Scene& scene, const GameSceneSetup& setup,
                            Main::PlayState* app) {
    BuildLoginScene(scene, setup.services, app);
}

void GameScenes::BuildLobby(Engine::Scene& scene, const GameSceneSetup& setup,
                            Main::MainManager* root) {
    BuildLobbyScene(scene, setup.services, root);
}

void GameScenes::BuildRun(Engine::Scene& scene, const GameSceneSetup& setup, Main::PlayState* app) {
    Game::GameManager& run = BuildRunManager(scene, setup, app);
    // Every part of the run is handed the run manager that owns it, here where it is made.
    const StageObjects stage =
        BuildStage(scene, setup.services.templates, setup.services.preferences);
    run.m_TerrainManager = stage.terrain;
    AttachHeroToStage(stage, *run.m_HeroNode, &run);
    const RunManagerObjects managers = BuildRunManagers(scene, run, setup, stage.cameraRoot);

    RunWorldSetup worldSetup = GameRunWorldSetup(setup.dataFolder);
    AuthorMapBuffTriggers(worldSetup.areas);
    worldSetup.spawner = managers.spawner;
    worldSetup.run = &run;
    worldSetup.app = app;
    Game::WorldGenerator& world = BuildRunWorld(scene, worldSetup);
    world.templates = setup.services.templates;
    world.itemManager = managers.items;
    world.flagGroupCreator = run.m_FlagManager;
    world.enemyRoot = run.m_EnemyRoot;
    world.heroNode = run.m_HeroNode;
    run.m_WorldGenerator = &world;
    AddMapBuffTriggerTemplates(world);
    BuildRunAmbience(scene);
}

}  // namespace Quarn::Content
