// A run whose enemies come from the spawner's pools, each with one skill of the process under
// test, cast by hand (its range keeps the enemy from casting it by itself).
#pragma once

#include <memory>
#include <string>

#include "creatures/enemy/controllers/SimpleMonsterController.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/physics/PhysicsBody.h"
#include "tests/creatures/enemy/controllers/ControllerFixture.h"

namespace Quarn::EnemySkillsTest {

using Creature::Enemy::SimpleMonsterController;
using EnemyAiTest::EnemyConfig;
using EnemyTest::EnemyType;

class ProcessFixture : public EnemyAiTest::ControllerFixture {
protected:
    /// A configuration of that health whose one skill runs the process; the body has a box of
    /// size 1 and, when asked, a physics body.
    std::shared_ptr<EnemyConfig> ProcessConfig(const std::string& id,
                                               std::shared_ptr<Skill::BaseSkillProcess> process,
                                               std::int32_t health = 100, bool physics = false,
                                               Engine::ObjectTemplate castObj = {}) {
        auto skill = std::make_shared<Skill::SkillConfig>();
        skill->skillName = id + "_Skill";
        skill->atkRange = 0.0f;
        skill->CoolDownList = {{Skill::SkillCDType::Time, 1000.0f}};
        skill->skillProcess = std::move(process);
        skill->castObj = std::move(castObj);
        auto body = Engine::ObjectTemplate("Body_" + id, [physics](Engine::SceneObject& root) {
            root.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(1.0f));
            if (physics) {
                root.AddComponent<Engine::PhysicsBody>();
            }
            root.AddComponent<SimpleMonsterController>();
        });
        return EnemyAiTest::Config(id, health, std::move(body), {skill});
    }

    SimpleMonsterController& SpawnAt(const std::shared_ptr<EnemyConfig>& config,
                                     const glm::vec3& at) {
        return SpawnNow<SimpleMonsterController>(config, EnemyType::NormalEnemy, at);
    }

    /// The enemy casts its one skill now.
    static void Cast(Game::BaseEnemy& enemy) { enemy.Skills().front()->CastSkill(enemy); }

    static constexpr int kFramesPerSecond = 60;
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * kFramesPerSecond + 0.5f)); }
};

}  // namespace Quarn::EnemySkillsTest
