// The hero and a pooled target: an enemy the hero let go without a death (left behind, back in
// its pool) comes back from the pool as the same object, is found again, and its next death is
// heard, so neither the hero nor its summons keep aiming at a dead enemy.
#include <gtest/gtest.h>

#include <vector>

#include "tests/creatures/enemy/EnemyFixture.h"

namespace Quarn::EnemyTest {
namespace {

using HeroTargetPoolTest = EnemyFixture;

TEST_F(HeroTargetPoolTest, AReturnedTargetFoundAgainIsHeardDying) {
    Game::BaseHero& hero = SpawnHero(glm::vec3(0.0f));
    std::vector<Creature::Creature*> heard;
    hero.onAttackTargetChange.Add([&heard](Creature::Creature* t) { heard.push_back(t); });
    const auto config = MakeEnemy("Slime", 40);
    Spawn(config, EnemyType::NormalEnemy, glm::vec3(0.0f, 0.0f, 5.0f));
    Frames(61);
    ASSERT_EQ(spawned.size(), 1u);
    Game::BaseEnemy& enemy = *spawned.front();
    ASSERT_EQ(hero.attackTarget(), &enemy);

    // The hero runs past: the enemy behind it is no target, and left too far behind it goes
    // back to its pool without dying.
    hero.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 8.0f));
    Frames(3);
    ASSERT_FALSE(enemy.IsActiveAndEnabled());
    ASSERT_FALSE(enemy.IsDead());

    // The pool hands the same object out again, ahead of the hero.
    hero.GetTransform().SetPosition(glm::vec3(0.0f));
    Spawn(config, EnemyType::NormalEnemy, glm::vec3(0.0f, 0.0f, 4.0f));
    Frames(3);
    ASSERT_EQ(spawned.size(), 2u);
    ASSERT_EQ(spawned.back(), &enemy) << "the probe needs the pool to reuse the object";
    ASSERT_EQ(hero.attackTarget(), &enemy);

    Kill(enemy);
    EXPECT_EQ(hero.attackTarget(), nullptr) << "its death was heard";
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), nullptr) << "and the summons were told";
}

}  // namespace
}  // namespace Quarn::EnemyTest
