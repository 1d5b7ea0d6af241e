// The run manager and the managers beside it, built in a test's world by the run scene's own
// builder on the shipped data (its bonus tables, drop configuration and hero configuration),
// for fixtures without the stage or the generated world.
#pragma once

#include <filesystem>

#include "app/SceneNames.h"
#include "content/scenes/RunSceneManagers.h"
#include "engine/assets/DataFolder.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/playstate/PlayState.h"
#include "run/GameManager.h"
#include "run/PetConfig.h"
#include "run/pets/PetManager.h"

namespace Quarn::Testing {

/// The run scene's managers built into scene (a scene builder may call it); the bonus tables
/// and drop configuration come from the world's data folder. The run manager is handed the app
/// root the test made, where the game's builder hands the start scene's.
inline Game::GameManager& BuildRunManagers(Engine::Scene& scene,
                                           Engine::TemplateRegistry* templates = nullptr,
                                           Engine::SceneObject* cameraRoot = nullptr) {
    Content::GameSceneSetup setup;
    setup.services.templates = templates;
    if (const auto* data = scene.GetWorld().Systems().Find<Engine::DataFolder>()) {
        setup.dataFolder = data->Root();
    }
    Main::PlayState* app = Main::PlayState::IsExist() ? Main::PlayState::Instance() : nullptr;
    Game::GameManager& run = Content::BuildRunManager(scene, setup, app);
    Content::BuildRunManagers(scene, run, setup, cameraRoot);
    return run;
}

/// The managers built into the world's active scene, with the shipped data folder installed on
/// the world while this object lives (declare it after the world, build it before the test's
/// own objects). Without the app's start scene no pet catalogue is loaded: the pets deploy
/// from an empty one, as for a save that owns no pet.
class RunManagers {
public:
    /// Without templates the run's panels are a bare panel controller, as the builder makes them.
    /// cameraRoot is what the run's feedback shakes (the stage's camera; none without a stage).
    explicit RunManagers(Engine::World& world, Engine::TemplateRegistry* templates = nullptr,
                         Engine::SceneObject* cameraRoot = nullptr)
        : world_(world),
          templates_(templates),
          cameraRoot_(cameraRoot),
          data_(Engine::DataFolder::FromEnvironment(QUARN_SOURCE_DIR "/data").Root()) {
        if (world.Systems().Find<Engine::DataFolder>() == nullptr) {
            world.Systems().Install<Engine::DataFolder>(data_);
        }
        Build(world.GetSceneManager().ActiveScene());
    }
    ~RunManagers() { world_.Systems().Remove<Engine::DataFolder>(data_); }
    RunManagers(const RunManagers&) = delete;
    RunManagers& operator=(const RunManagers&) = delete;

    Game::GameManager& Run() const { return *run_; }

    /// The next run, as a new game after a return to the lobby: the run scene is loaded, which
    /// ends every object of the scene the last run was in and builds the managers afresh.
    Game::GameManager& LoadNextRun() {
        world_.GetSceneManager().RegisterScene(Main::SceneNames::Run,
                                               [this](Engine::Scene& scene) { Build(scene); });
        world_.GetSceneManager().LoadScene(Main::SceneNames::Run);
        return *run_;
    }

private:
    void Build(Engine::Scene& scene) {
        run_ = &BuildRunManagers(scene, templates_, cameraRoot_);
        if (Game::PetManager* pets = run_->m_PetManager.Get()) {
            pets->petConfig = &pets_;
        }
    }

    Engine::World& world_;
    Engine::TemplateRegistry* templates_;
    Engine::SceneObject* cameraRoot_;
    Engine::DataFolder data_;
    Game::PetConfig pets_;
    Game::GameManager* run_ = nullptr;
};

}  // namespace Quarn::Testing
