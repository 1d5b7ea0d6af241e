// The short-lived effects of a run's fights come from the run's pools, in the run scene as the
// game builds it: a bolt that bursts on the hero borrows its burst from the effect pool and
// gives it back after its lifetime, so shot after shot reuses the one burst.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "content/run/enemy_shots/EnemyShotContent.h"
#include "creatures/enemy/EnemyConfig.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/projectiles/EnemyNormalProjectile.h"
#include "engine/assets/NamedObjectPool.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/PlayerData.h"
#include "run/pools/EffectPoolManager.h"
#include "run/pools/HeroCastObjPoolManager.h"
#include "tests/run/RunWiringFixture.h"

namespace Quarn::Testing {
namespace {

class PooledHitEffectsTest : public RunWiringFixture {
protected:
    Engine::NamedObjectPool& Pool() { return *Effect::EffectPoolManager::Instance()->objPool(); }
    glm::vec3 HeroAt() { return Run().GetHeros()->GetTransform().Position(); }

    // The bolter's own shot, fired at the hero from a few steps ahead.
    void FireBoltAtHero() {
        const auto& bolter = *Content::EnemyShotAssets().bolter;
        ASSERT_FALSE(bolter.Skills.empty());
        const Engine::ObjectTemplate& shotTemplate = bolter.Skills.front()->castObj;
        Engine::SceneObject* shot = shotTemplate.Instantiate(Run().GetWorld(), nullptr);
        ASSERT_NE(shot, nullptr);
        const glm::vec3 from = HeroAt() + glm::vec3(0.0f, 0.4f, 3.0f);
        shot->GetTransform().SetPosition(from);
        auto* bolt = shot->GetComponent<Game::EnemyNormalProjectile>();
        ASSERT_NE(bolt, nullptr);
        const glm::vec3 to = HeroAt() + glm::vec3(0.0f, 0.4f, 0.0f);
        bolt->Setup(1.0f, 12.0f, 10.0f, glm::normalize(to - from), nullptr, 0.0f);
    }
};

TEST_F(PooledHitEffectsTest, ABoltsBurstOnTheHeroIsLentByTheEffectPoolAndReused) {
    StartRun();
    Run().m_PlayerData().Health.SetValue(1'000'000'000);
    Run().m_PlayerData().SpeedForwardMulti.SetValue(0.0f);  // the hero stands for its shots
    ASSERT_EQ(Pool().CountKept("Fx_BoltBurst"), 0u);

    for (int shot = 0; shot < 3; ++shot) {
        const std::size_t outBefore = Pool().CountSpawned();
        FireBoltAtHero();
        ASSERT_TRUE(driver->RunUntil([&] { return Pool().CountSpawned() > outBefore; }, 120))
            << "shot " << shot << " burst on the hero from the pool";
        EXPECT_EQ(Pool().CountKept("Fx_BoltBurst"), 0u) << "the one burst is out";
        ASSERT_TRUE(driver->RunUntil([&] { return Pool().CountKept("Fx_BoltBurst") > 0; }, 120))
            << "and back after its lifetime";
        // Never more than the one burst: each shot borrowed the same object.
        EXPECT_EQ(Pool().CountKept("Fx_BoltBurst"), 1u) << "shot " << shot;
    }
}

}  // namespace
}  // namespace Quarn::Testing
