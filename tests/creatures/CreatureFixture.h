// A headless run for creature tests: a world with the run manager, the frame ticker and a
// fixed 1/60 s frame step.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creatures/CreatureConfig.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/SkillConfig.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/feedback/FrameManager.h"
#include "run/world/WorldGenerator.h"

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

class RunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Framework::SingletonWorld::Set(&world);
        run = &world.CreateObject("GameManager").AddComponent<Game::GameManager>();
        ticker = &world.CreateObject("FrameManager").AddComponent<Game::FrameManager>();
        run->m_WorldGenerator =
            &world.CreateObject("WorldGenerator").AddComponent<Game::WorldGenerator>();
        run->m_WorldGenerator->gameManager = run;
        // The run's start-up makes the record and the sheet the tests put their creatures in.
        driver.RunFrames(1);
    }
    void TearDown() override { Framework::SingletonWorld::Set(nullptr); }

    /// A ready enemy of that health and skills, in the run's list of live enemies.
    Game::BaseEnemy& SpawnEnemy(std::int32_t health, const glm::vec3& position = glm::vec3(0.0f),
                                std::vector<std::shared_ptr<Skill::SkillConfig>> skills = {}) {
        auto& enemy = world.CreateObject("Enemy").AddComponent<Game::BaseEnemy>();
        enemy.GetTransform().SetPosition(position);
        enemy.gameManager = run;
        enemy.Init(MakeCreature(health, std::move(skills)), 1.0f, 1.0f);
        run->GameData().AddEnemy(&enemy);
        return enemy;
    }

    /// The run's hero with the given skills, recorded in the world record.
    Game::BaseHero& SpawnHero(std::vector<std::shared_ptr<Skill::SkillConfig>> skills = {}) {
        auto& hero = world.CreateObject("Hero").AddComponent<Game::BaseHero>();
        hero.gameManager = run;
        run->GameData().SetHero(&hero);
        hero.Init(MakeCreature(0, std::move(skills)), 1.0f, 1.0f);
        return hero;
    }

    void Frames(int count) { driver.RunFrames(count); }

    Engine::World world;
    Engine::HeadlessDriver driver{world};
    Game::GameManager* run = nullptr;
    Game::FrameManager* ticker = nullptr;
};

}  // namespace Quarn::CreatureTest
