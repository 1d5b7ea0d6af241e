// A headless run for creature tests: a world with the run manager and the managers beside it (the
// enemy spawner and the frame ticker among them) as the run scene builds them, and a fixed
// 1/60 s frame step.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "creatures/CreatureConfig.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyConfig.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/SkillConfig.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/feedback/FrameManager.h"
#include "run/world/WorldGenerator.h"
#include "tests/support/BossFight.h"
#include "tests/support/RunManagers.h"

namespace Quarn::CreatureTest {

using Skill::CoolDownData;
using Skill::SkillCDType;

/// A skill configuration with the given cooldown entries.
inline std::shared_ptr<Skill::SkillConfig> MakeSkill(const std::string& name,
                                                     std::vector<CoolDownData> cooldowns = {}) {
    auto config = std::make_shared<Skill::SkillConfig>();
    config->skillName = name;
    config->CoolDownList = std::move(cooldowns);
    return config;
}

/// A creature configuration with the given health and skills.
inline std::shared_ptr<Creature::CreatureConfig> MakeCreature(
    std::int32_t health, std::vector<std::shared_ptr<Skill::SkillConfig>> skills = {}) {
    auto config = std::make_shared<Creature::CreatureConfig>();
    config->ID = "dummy";
    config->MaxHealth = health;
    config->Attack = 10;
    for (auto& skill : skills) {
        config->Skills.push_back(skill);
    }
    return config;
}

/// An enemy configuration of the given health and skills whose body is the enemy E, with a
/// solid box of that size when box is above 0 (no body at all otherwise: nothing touches it).
template <class E = Game::BaseEnemy>
std::shared_ptr<Creature::Enemy::EnemyConfig> MakeEnemyConfig(
    std::int32_t health, std::vector<std::shared_ptr<Skill::SkillConfig>> skills = {},
    float box = 0.0f) {
    auto config = std::make_shared<Creature::Enemy::EnemyConfig>();
    config->ID = "dummy";
    config->MaxHealth = health;
    config->Attack = 10;
    for (auto& skill : skills) {
        config->Skills.push_back(skill);
    }
    config->AssetRefPrefab3D =
        Engine::ObjectTemplate("Body_dummy", [box](Engine::SceneObject& root) {
            if (box > 0.0f) {
                root.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(box));
            }
            root.AddComponent<E>();
        });
    return config;
}

class RunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Framework::SingletonWorld::Set(&world);
        managers.emplace(world, /*templates=*/nullptr, cameraRoot);
        run = &managers->Run();
        // The tests place their own hero (SpawnHero), or none: the run spawns none of its own.
        run->m_heroConfig = nullptr;
        // A world without areas, so that the run's start-up goes through to its start.
        run->m_WorldGenerator =
            &world.CreateObject("WorldGenerator").AddComponent<Game::WorldGenerator>();
        run->m_WorldGenerator->gameManager = run;
        spawner = run->m_MonsterSpawnManager.Get();
        ticker = Game::FrameManager::Instance();
        ASSERT_NE(spawner, nullptr) << "the run scene's enemy spawner";
        ASSERT_NE(ticker, nullptr) << "the run scene's frame manager";
        bosses.emplace(world, *run, *spawner, [this] { Frames(1); });
        // The run's start-up makes the record and the sheet the tests put their creatures in.
        driver.RunFrames(1);
    }
    void TearDown() override {
        bosses.reset();
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
    }

    /// A ready enemy of that health and skills from the run's spawner (its pool, its death
    /// routing), in the run's list of live enemies; the frames the spawn takes are run.
    Game::BaseEnemy& SpawnEnemy(std::int32_t health, const glm::vec3& position = glm::vec3(0.0f),
                                std::vector<std::shared_ptr<Skill::SkillConfig>> skills = {}) {
        return SpawnFrom(MakeEnemyConfig(health, std::move(skills)), position);
    }
    /// The next enemy of that configuration's pool (a released one when it keeps one), of that
    /// type in that area.
    Game::BaseEnemy& SpawnFrom(const std::shared_ptr<Creature::Enemy::EnemyConfig>& config,
                               const glm::vec3& position = glm::vec3(0.0f),
                               Quarn::Enemy::EnemyType type = Quarn::Enemy::EnemyType::NormalEnemy,
                               const std::string& area = "1_0") {
        const std::size_t before = spawned.size();
        tasks.push_back(
            spawner->CreateMonster(config, nullptr, position, area, type, 1.0f, 1.0f,
                                   [this](Game::BaseEnemy* enemy) { spawned.push_back(enemy); }));
        for (int frame = 0; frame < 5 && spawned.size() == before; ++frame) {
            Frames(1);
        }
        if (spawned.size() == before) {
            throw std::runtime_error(config->ID + " did not spawn");
        }
        return *spawned.back();
    }

    /// The run's hero with the given skills, recorded in the world record.
    Game::BaseHero& SpawnHero(std::vector<std::shared_ptr<Skill::SkillConfig>> skills = {}) {
        auto& hero = world.CreateObject("Hero").AddComponent<Game::BaseHero>();
        hero.gameManager = run;
        run->GameData().SetHero(&hero);
        // The tests move the hero's own object by hand: it stands for the hero node the run's
        // enemies aim at, which in the run scene carries the hero at its origin.
        run->m_HeroNode = &hero.GetSceneObject();
        hero.Init(MakeCreature(0, std::move(skills)), 1.0f, 1.0f);
        return hero;
    }

    /// A boss of that type and health in that area from the run's spawner, as the world places
    /// one; a big boss waits for its meeting before it takes hits.
    Game::BaseEnemy& SpawnBoss(Quarn::Enemy::EnemyType type, const std::string& area = "1_0",
                               std::int32_t health = 100,
                               const glm::vec3& position = glm::vec3(0.0f, 0.0f, 6.0f)) {
        return SpawnFrom(MakeEnemyConfig(health), position, type, area);
    }
    /// The hero's touch volume, as the shipped hero has it, so that it walks into the run's
    /// triggers.
    static void GiveTouchVolume(Game::BaseHero& hero) {
        Testing::GiveTouchVolume(hero.GetSceneObject());
    }
    /// The world stands in that area, as it does once the hero's portal led there.
    void EnterArea(const std::string& area) { bosses->EnterArea(area); }
    /// The run's hero (with its touch volume), in that area, walks into the area's boss zone.
    void MeetBoss(const std::string& area = "1_0") {
        Game::BaseHero* hero = run->GameData().Hero();
        if (hero == nullptr) {
            throw std::runtime_error("the run has no hero to meet the boss");
        }
        bosses->Meet(hero->GetSceneObject(), area);
    }
    /// A big boss of that area from the spawner, met by the run's hero (one with a touch volume
    /// is made when the run has none) walking into the area's boss zone while it is in that area.
    Game::BaseEnemy& MeetBigBoss(const std::string& area = "1_0", std::int32_t health = 100) {
        if (run->GameData().Hero() == nullptr) {
            GiveTouchVolume(SpawnHero());
        }
        Game::BaseEnemy& boss = SpawnBoss(Quarn::Enemy::EnemyType::LevelBoss, area, health);
        MeetBoss(area);
        return boss;
    }

    void Frames(int count) { driver.RunFrames(count); }

    Engine::World world;
    Engine::HeadlessDriver driver{world};
    /// What the run's feedback shakes (the stage's camera), when a test sets one before SetUp.
    Engine::SceneObject* cameraRoot = nullptr;
    std::optional<Testing::RunManagers> managers;  // the run scene's, on the shipped data
    Game::GameManager* run = nullptr;
    Game::FrameManager* ticker = nullptr;
    Game::MonsterSpawnManager* spawner = nullptr;
    std::deque<Engine::Task<void>> tasks;
    std::vector<Game::BaseEnemy*> spawned;
    std::optional<Testing::BossArena> bosses;  // the boss fights of the run
};

}  // namespace Quarn::CreatureTest
