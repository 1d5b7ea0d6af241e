// A headless run for the controller tests: the enemy fixture with the frame ticker that runs
// skill cooldowns, a world generator standing in area "1_0", and helpers that make controller
// bodies and skills.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "creatures/enemy/controllers/SimpleMonsterController.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/BaseSkillProcess.h"
#include "creatures/skills/SkillConfig.h"
#include "run/feedback/FrameManager.h"
#include "run/world/AreaNode.h"
#include "run/world/WorldGenerator.h"
#include "tests/creatures/enemy/EnemyFixture.h"

namespace Quarn::EnemyAiTest {

using Creature::Enemy::EnemyConfig;
using EnemyTest::EnemyType;

/// A body whose root carries the controller T; extra builds children or sets fields.
template <class T>
Engine::ObjectTemplate ControllerBody(const std::string& key,
                                      std::function<void(Engine::SceneObject&, T&)> extra = {}) {
    return Engine::ObjectTemplate(key, [extra](Engine::SceneObject& root) {
        root.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.6f));
        T& controller = root.AddComponent<T>();
        if (extra) {
            extra(root, controller);
        }
    });
}

/// A skill of that name with a time cooldown, range and pause, and an optional process.
inline std::shared_ptr<const Skill::SkillConfig> TimedSkill(
    const std::string& name, float coolDown, float range = 100.0f, float animPause = 0.0f,
    std::shared_ptr<Skill::BaseSkillProcess> process = nullptr) {
    auto skill = std::make_shared<Skill::SkillConfig>();
    skill->skillName = name;
    skill->atkRange = range;
    skill->animPlayOtherCoolDown = animPause;
    skill->CoolDownList = {{Skill::SkillCDType::Time, coolDown}};
    skill->skillProcess = std::move(process);
    return skill;
}

/// An enemy configuration with its body and skills.
inline std::shared_ptr<EnemyConfig> Config(
    const std::string& id, std::int32_t health, Engine::ObjectTemplate body,
    std::vector<std::shared_ptr<const Skill::SkillConfig>> skills = {}) {
    auto config = std::make_shared<EnemyConfig>();
    config->ID = id;
    config->MaxHealth = health;
    config->Attack = 5;
    config->AssetRefPrefab3D = std::move(body);
    config->Skills = std::move(skills);
    return config;
}

class ControllerFixture : public EnemyTest::EnemyFixture {
protected:
    void SetUp() override {
        Framework::SingletonWorld::Set(&world);
        generator = &world.CreateObject("WorldGenerator").AddComponent<Game::WorldGenerator>();
        EnemyTest::EnemyFixture::SetUp();
        ticker = Game::FrameManager::Instance();
        ASSERT_NE(ticker, nullptr) << "the run scene's frame manager";
        run->m_WorldGenerator = generator;
        generator->gameManager = run;
        generator->curAreaNode = &area;
    }

    /// Spawns one enemy and runs the frames its pool needs; the spawned enemy as T.
    template <class T>
    T& SpawnNow(const std::shared_ptr<EnemyConfig>& config, EnemyType type,
                const glm::vec3& position = glm::vec3(0.0f), const std::string& areaID = "1_0") {
        const std::size_t before = spawned.size();
        Spawn(config, type, position, areaID);
        for (int frame = 0; frame < 5 && spawned.size() == before; ++frame) {
            Frames(1);
        }
        EXPECT_EQ(spawned.size(), before + 1) << config->ID << " did not spawn";
        T* made = dynamic_cast<T*>(spawned.back());
        EXPECT_NE(made, nullptr);
        return *made;
    }

    /// How many enemies of the run died since the fixture started.
    int RunDeaths() const { return runDeaths; }

    void CountRunDeaths() {
        run->OnEnemyDeath.Add([this](Game::BaseEnemy*) { ++runDeaths; });
    }

    Game::FrameManager* ticker = nullptr;
    Game::WorldGenerator* generator = nullptr;
    Game::AreaNode area{1, "1_0"};
    int runDeaths = 0;
};

}  // namespace Quarn::EnemyAiTest
