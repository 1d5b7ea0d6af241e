// A headless run for the enemy and world tests: a world with the run manager and the managers
// beside it (the enemy spawner among them) as the run scene builds them, a hero that can be
// moved by hand, and a fixed 1/60 s frame step.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyConfig.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "tests/support/RunManagers.h"

namespace Quarn::EnemyTest {

using Creature::Enemy::EnemyConfig;
using Quarn::Enemy::EnemyType;

/// A body with an enemy component and a solid box.
inline Engine::ObjectTemplate EnemyBody(const std::string& key) {
    return Engine::ObjectTemplate(key, [](Engine::SceneObject& root) {
        root.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.6f));
        root.AddComponent<Game::BaseEnemy>();
    });
}

/// An enemy configuration of that health and attack with its own body template.
inline std::shared_ptr<EnemyConfig> MakeEnemy(const std::string& id, std::int32_t health,
                                              std::int32_t attack = 5) {
    auto config = std::make_shared<EnemyConfig>();
    config->ID = id;
    config->MaxHealth = health;
    config->Attack = attack;
    config->AssetRefPrefab3D = EnemyBody("Body_" + id);
    return config;
}

/// Hears one bus event and counts it.
struct BusRecorder {
    void On(Event::EventArgs& args) {
        ++count;
        last = args;
    }
    int count = 0;
    Event::EventArgs last;
};

class EnemyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Framework::SingletonWorld::Set(&world);
        managers.emplace(world);
        run = &managers->Run();
        // The tests place their own hero (SpawnHero), or none: the run spawns none of its own.
        run->m_heroConfig = nullptr;
        spawner = run->m_MonsterSpawnManager.Get();
        ASSERT_NE(spawner, nullptr) << "the run scene's enemy spawner";
        Frames(1);
    }
    void TearDown() override {
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
    }

    /// The run's hero at a position, with a touch volume and health enough for any test.
    Game::BaseHero& SpawnHero(const glm::vec3& position = glm::vec3(0.0f)) {
        Engine::SceneObject& object = world.CreateObject("Hero");
        auto& feel = object.AddComponent<Engine::SphereCollider>();
        feel.SetRadius(0.45f);
        feel.SetTrigger(true);
        object.AddComponent<Engine::PhysicsBody>();
        auto& hero = object.AddComponent<Game::BaseHero>();
        hero.gameManager = run;
        object.GetTransform().SetPosition(position);
        run->m_PlayerData().Health.SetValue(1'000'000'000);
        auto config = std::make_shared<Creature::CreatureConfig>();
        config->ID = "Hero";
        hero.Init(config, 1.0f, 1.0f);
        run->GameData().SetHero(&hero);
        // The tests move the hero's own object by hand: it stands for the hero node the run's
        // enemies aim at, which in the run scene carries the hero at its origin.
        run->m_HeroNode = &object;
        return hero;
    }

    /// Starts a spawn and keeps its task so a test can look at how it ended.
    Engine::Task<void>& Spawn(const std::shared_ptr<EnemyConfig>& config, EnemyType type,
                              const glm::vec3& position = glm::vec3(0.0f),
                              const std::string& area = "1_0") {
        tasks.push_back(
            spawner->CreateMonster(config, nullptr, position, area, type, 1.0f, 1.0f,
                                   [this](Game::BaseEnemy* e) { spawned.push_back(e); }));
        return tasks.back();
    }

    static void Kill(Game::BaseEnemy& enemy) {
        enemy.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -enemy.CurrentHealth(),
                                         false, false);
    }

    void Frames(int count) { driver.RunFrames(count); }

    Engine::World world;
    Engine::HeadlessDriver driver{world};
    std::optional<Quarn::Testing::RunManagers> managers;
    Game::GameManager* run = nullptr;
    Game::MonsterSpawnManager* spawner = nullptr;
    std::deque<Engine::Task<void>> tasks;
    std::vector<Game::BaseEnemy*> spawned;
};

}  // namespace Quarn::EnemyTest
