// StageFixture: a headless run world with input, the run manager and the managers beside it as
// the run scene builds them, and a hero node.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/MainManager.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/world/WorldGenerator.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Testing {

/// One run world stepped at a fixed 1/60 s, with a 1080x1920 screen, the layer "Obstacle"
/// named, a run manager and a hero at the origin.
class StageFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kObstacleLayer = 8;

    /// A run of mode: when it is not Normal the app root's start pack names it as the run
    /// manager is made, and the app root leaves again before it would load its first scene.
    explicit StageFixture(Main::GameMode mode = Main::GameMode::Normal)
        : sprites_(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites"),
          ui_(world, input, fonts_, sprites_) {
        Framework::SingletonWorld::Set(&world);
        Engine::PhysicsLayers::SetName(kObstacleLayer, "Obstacle");
        ui_.SetScreenSize({1080, 1920});
        ui_.Install();
        Main::MainManager* root = nullptr;
        if (mode != Main::GameMode::Normal) {
            root = Main::MainManager::Instance();
            root->PlayGame(mode, 1);
        }
        managers_.emplace(world);
        manager = &managers_->Run();
        // The tests move, model and restart a bare hero of their own: the run spawns none.
        manager->m_heroConfig = nullptr;
        manager->m_WorldGenerator =
            &world.CreateObject("WorldGenerator").AddComponent<Game::WorldGenerator>();
        // The run's start-up takes the mode from the root and makes the record the hero goes in.
        Frame();
        if (root != nullptr) {
            root->GetSceneObject().Destroy();
        }
        heroObject = &world.CreateObject("Hero");
        hero = &heroObject->AddComponent<Game::BaseHero>();
        hero->gameManager = manager;
        manager->GameData().SetHero(hero);
    }
    ~StageFixture() override {
        managers_.reset();
        Engine::PhysicsLayers::ResetToDefaults();
        Framework::SingletonWorld::Set(nullptr);
    }

    void Frame() { world.Step(kFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    /// A boss of an area, on an object of its own.
    Game::BaseEnemy& MakeBoss(const std::string& areaID) {
        auto& boss = world.CreateObject("Boss " + areaID).AddComponent<Game::BaseEnemy>();
        boss.gameManager = manager;
        boss.AreaID = areaID;
        return boss;
    }

    Engine::World world;
    Engine::Input input;
    Game::GameManager* manager = nullptr;
    std::optional<RunManagers> managers_;
    Engine::SceneObject* heroObject = nullptr;
    Game::BaseHero* hero = nullptr;

private:
    Engine::FontLibrary fonts_;
    Engine::SpriteLibrary sprites_;
    Engine::UiSystem ui_;
};

}  // namespace Quarn::Testing
