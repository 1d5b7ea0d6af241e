// Tests of the authored enemies' shots: a ranged enemy fires at the hero in range, its shot flies
// to the hero and hurts it once, and the shots go with the enemy that fired them.
#include <gtest/gtest.h>

#include <vector>

#include "content/run/world/EnemyContent.h"
#include "creatures/enemy/EnemyProjectile.h"
#include "run/formula/GameFormula.h"
#include "tests/creatures/enemy/EnemyFixture.h"

namespace Quarn::EnemyTest {

namespace {

using EnemyShotTest = EnemyFixture;

int Live(const std::vector<Engine::Ref<Engine::SceneObject>>& shots) {
    int count = 0;
    for (const auto& shot : shots) {
        count += shot.Get() != nullptr && !shot->IsDestroyed() ? 1 : 0;
    }
    return count;
}

TEST_F(EnemyShotTest, AnArcherInRangeShootsAndItsShotHurtsTheHeroOnce) {
    Game::BaseHero& hero = SpawnHero(glm::vec3(0.0f, 0.0f, 0.0f));
    Spawn(Content::EnemyConfigAssets().archer, EnemyType::NormalEnemy, glm::vec3(0.0f, 0.0f, 5.0f));
    Frames(2);
    ASSERT_EQ(spawned.size(), 1u);
    Game::BaseEnemy& archer = *spawned[0];
    auto& health = run->m_PlayerData().Health;
    const std::int64_t full = health.Value();
    const std::int64_t hit = run->Formula().GetMonsterDmgToPlayer(&archer, archer.Attack());

    Frames(1);
    EXPECT_EQ(archer.castObjList().size(), 1u) << "one shot per cast";
    // 5 m at 6 m/s: the shot arrives within a second, and the skill waits 2.5 s to shoot again.
    Frames(60);
    EXPECT_EQ(health.Value(), full - hit);
    (void)hero;
}

TEST_F(EnemyShotTest, TheBossesFanFiresThreeShotsThatGoWhenItDies) {
    SpawnHero(glm::vec3(0.0f, 0.0f, 0.0f));
    Spawn(Content::EnemyConfigAssets().warlord, EnemyType::NormalBoss, glm::vec3(0.0f, 0.0f, 8.5f));
    Frames(3);
    ASSERT_EQ(spawned.size(), 1u);
    const std::vector<Engine::Ref<Engine::SceneObject>> shots = spawned[0]->castObjList();
    EXPECT_EQ(Live(shots), 3) << "only the fan is in range at 8.5";
    for (const auto& shot : shots) {
        EXPECT_NE(shot->GetComponent<Creature::Enemy::EnemyProjectile>(), nullptr);
    }
    Kill(*spawned[0]);
    Frames(1);
    EXPECT_EQ(Live(shots), 0);
}

}  // namespace

}  // namespace Quarn::EnemyTest
