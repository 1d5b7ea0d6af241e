// Tests of what a kill leaves: coins and orbs that fly, home on the hero and are collected once
// through the frame loop and the physics step, and the named drop of the enemy.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

#include "DropTestScene.h"
#include "engine/core/Ref.h"
#include "run/items/BuffItem.h"
#include "run/items/DropExpItem.h"
#include "run/items/GoldItem.h"

namespace Quarn::Game {
namespace {

using Enemy::EnemyType;
using Testing::DropTestScene;

TEST(KillDropTest, KilledEnemyDropsCoinsAndOrbsThatHomeOnTheHeroAndAreCollected) {
    DropTestScene scene;
    scene.MakeHero({0, 0, 3});
    float gained = 0.0f;
    scene.exp->GetExp.Add([&gained](float value) { gained += value; });
    BaseEnemy& enemy = scene.MakeEnemy(EnemyType::NormalEnemy, {0, 0, 6}, "", 10);

    enemy.OnDeath();
    // 5 coins and, for 10 experience, 4 orbs: all in flight from the pool.
    EXPECT_EQ(scene.Pool().CountSpawned(), 9u);
    EXPECT_EQ(scene.Sheet().InGameGold, 0);

    scene.driver.RunSeconds(1.1);  // the arc and the rest: not touchable yet
    EXPECT_EQ(scene.Pool().CountSpawned(), 9u) << "drops cannot be touched before 1.16 s";

    scene.driver.RunSeconds(0.5);  // homing at 10 units a second reaches the hero long before 1 s
    EXPECT_EQ(scene.Pool().CountSpawned(), 0u);
    // At difficulty 1 a normal enemy is worth r x 3 with r in 5..14; five equal shares round
    // to at most one unit each away from the total.
    const auto gold = static_cast<long long>(scene.Sheet().InGameGold);
    EXPECT_GE(gold, 15 - 3);
    EXPECT_LE(gold, 42 + 3);
    EXPECT_FLOAT_EQ(gained, 10.0f) << "four orbs of 2.5";
    EXPECT_EQ(scene.exp->CurTotalExp(), 10.0f);
    EXPECT_EQ(scene.exp->CurExpData().level, 2);
}

TEST(KillDropTest, ADropRestsWhereItsArcEndedUntilItHomesOnTheHero) {
    DropTestScene scene;
    const BaseHero& hero = scene.MakeHero({0, 0, 30});  // too far to touch in this test
    std::vector<Engine::SceneObject*> coins = scene.items->CreateDropItem(
        "Drop_Gold", 1, 1.0f, {0, 0, 0}, EnemyType::NormalEnemy, nullptr);
    ASSERT_EQ(coins.size(), 1u);
    const Engine::Transform& coin = coins[0]->GetTransform();
    const auto toHero = [&] {
        return glm::length(hero.GetSceneObject().GetTransform().Position() - coin.Position());
    };

    scene.driver.RunSeconds(0.8);  // the arc took 0.66 s
    const glm::vec3 landed = coin.Position();
    scene.driver.RunSeconds(0.3);  // the rest lasts until 1.16 s
    EXPECT_EQ(coin.Position(), landed) << "a resting drop does not move";

    const float before = toHero();
    scene.driver.RunSeconds(0.3);
    EXPECT_LT(toHero(), before - 2.0f) << "homing at 10 units a second";
}

TEST(KillDropTest, UntouchedDropIsCollectedAtTheEndOfItsFlightAndPauseHoldsIt) {
    DropTestScene scene;  // no hero: nothing to home on or to touch
    std::vector<Engine::SceneObject*> coins = scene.items->CreateDropItem(
        "Drop_Gold", 1, 7.5f, {0, 0, 0}, EnemyType::NormalEnemy, nullptr);
    ASSERT_EQ(coins.size(), 1u);

    scene.world.GetTime().timeScale = 0.0f;
    scene.driver.RunSeconds(5.0);
    EXPECT_EQ(scene.Pool().CountSpawned(), 1u) << "a paused game keeps it in the air";
    scene.world.GetTime().timeScale = 1.0f;

    scene.driver.RunSeconds(2.1);
    EXPECT_EQ(scene.Pool().CountSpawned(), 1u);
    scene.driver.RunSeconds(0.1);
    EXPECT_EQ(scene.Pool().CountSpawned(), 0u) << "collected 2.16 s after the drop";
    EXPECT_EQ(scene.Sheet().InGameGold, 8) << "7.5 rounds half to even";
}

TEST(KillDropTest, CoinCreditsItsShareRoundedHalfToEvenAndOnlyOnce) {
    struct Case {
        float value;
        long long gold;
    };
    for (const Case c : {Case{7.5f, 8}, Case{6.5f, 6}, Case{2.4f, 2}, Case{0.5f, 0}}) {
        DropTestScene scene;
        std::vector<Engine::SceneObject*> coins = scene.items->CreateDropItem(
            "Drop_Gold", 1, c.value, {0, 0, 0}, EnemyType::NormalEnemy, nullptr);
        ASSERT_EQ(coins.size(), 1u);
        auto* coin = coins[0]->GetComponent<GoldItem>();
        ASSERT_NE(coin, nullptr);
        coin->Despawn();
        coin->Despawn();  // a second collection, as a contact after the end of the flight
        EXPECT_EQ(static_cast<long long>(scene.Sheet().InGameGold), c.gold) << c.value;
        scene.driver.RunSeconds(3.0);  // the flight was stopped: its end collects nothing more
        EXPECT_EQ(static_cast<long long>(scene.Sheet().InGameGold), c.gold) << c.value;
    }
}

TEST(KillDropTest, OrbTouchedInItsLastSecondCreditsOnceThoughTheFlightEndsLater) {
    DropTestScene scene;
    float gained = 0.0f;
    int gains = 0;
    scene.exp->GetExp.Add([&](float value) {
        gained += value;
        ++gains;
    });
    std::vector<Engine::SceneObject*> orbs =
        scene.items->CreateExp({0, 0, 0}, 3.0f, EnemyType::NormalEnemy);
    ASSERT_EQ(orbs.size(), 2u);
    // The hero steps in where the orbs are once they can be touched.
    scene.driver.RunSeconds(1.2);
    BaseHero& hero = scene.MakeHero(orbs[0]->GetTransform().Position());
    hero.GetTransform().SetPosition(orbs[0]->GetTransform().Position());
    scene.driver.RunSeconds(1.5);
    EXPECT_EQ(gains, 2);
    EXPECT_FLOAT_EQ(gained, 3.0f);
    EXPECT_EQ(scene.Pool().CountSpawned(), 0u);
    // A pooled orb given out again is armed afresh and credits again, once.
    std::vector<Engine::SceneObject*> again =
        scene.items->CreateExp({0, 0, 0}, 1.0f, EnemyType::NormalEnemy);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0] == orbs[0] || again[0] == orbs[1]) << "taken from the pool";
    auto* orb = again[0]->GetComponent<DropExpItem>();
    orb->Despawn();
    orb->Despawn();
    EXPECT_EQ(gains, 3);
}

TEST(KillDropTest, OrbCountAndShareFollowTheExperience) {
    struct Case {
        float total;
        std::size_t orbs;
        float each;
    };
    const Case cases[] = {{0, 1, 0}, {1, 1, 1}, {3, 2, 1.5f}, {10, 4, 2.5f}, {11, 5, 2.2f}};
    DropTestScene scene;
    for (const Case& c : cases) {
        std::vector<Engine::SceneObject*> orbs =
            scene.items->CreateExp({0, 0, 0}, c.total, EnemyType::NormalEnemy);
        ASSERT_EQ(orbs.size(), c.orbs) << c.total;
        for (Engine::SceneObject* orb : orbs) {
            EXPECT_FLOAT_EQ(orb->GetComponent<DropExpItem>()->value, c.each) << c.total;
        }
    }
}

TEST(KillDropTest, EachTypeDropsItsCoinsAndScattersWithinItsDisc) {
    struct Case {
        EnemyType type;
        int coins;
        float radius;
        float height;
    };
    const Case cases[] = {
        {EnemyType::NormalEnemy, 5, 0.75f, 0.75f}, {EnemyType::NormalBoss, 7, 0.95f, 0.95f},
        {EnemyType::EliteBoss, 9, 1.15f, 1.15f},   {EnemyType::AncientBoss, 10, 1.3f, 1.3f},
        {EnemyType::LevelBoss, 16, 1.5f, 1.5f},    {EnemyType::Chest, 10, 1.3f, 1.3f},
        {EnemyType::Challenge, 0, 0.75f, 1.0f},    {EnemyType::Invincible, 0, 0.75f, 1.0f},
        {EnemyType::Undefined, 0, 0.75f, 1.0f},
    };
    DropTestScene scene;
    const glm::vec3 start(1, 0, 4);
    for (const Case& c : cases) {
        EXPECT_EQ(ItemManager::GetGoldAmount(c.type), c.coins);
        EXPECT_EQ(scene.items->CreateGold(start, c.type).size(), static_cast<std::size_t>(c.coins));
        for (int i = 0; i < 50; ++i) {
            const auto path = scene.items->GetGoldPath(start, c.type);
            EXPECT_EQ(path[0], start);
            EXPECT_LE(glm::length(path[2] - start), c.radius + 1e-5f);
            EXPECT_EQ(path[2].y, start.y);
            const float arc = path[1].y - start.y;
            EXPECT_GE(arc, 0.5f - 1e-5f);
            EXPECT_LE(arc, c.height + 1e-5f);
        }
    }
}

TEST(KillDropTest, ChallengeEnemyDropsNoCoinsButItsExperienceWithTheBossMultiplier) {
    DropTestScene scene;
    scene.Sheet().ExtraExpMulti = 2.0f;
    scene.Sheet().ExtraBossExpMulti = 1.5f;
    BaseEnemy& boss = scene.MakeEnemy(EnemyType::Challenge, {0, 0, 0}, "", 2);
    boss.OnDeath();
    // 2 x 2 x 1.5 = 6 experience: 3 orbs of 2.
    ASSERT_EQ(scene.Pool().CountSpawned(), 3u);
    BaseEnemy& minion = scene.MakeEnemy(EnemyType::NormalEnemy, {0, 0, 0}, "", 2);
    minion.OnDeath();
    // 4 experience without the boss factor: 3 orbs, and 5 coins.
    EXPECT_EQ(scene.Pool().CountSpawned(), 3u + 3u + 5u);
}

TEST(KillDropTest, NamedDropIsDoubledOnlyByTheChancesAndLiesAtTheOffsets) {
    DropTestScene scene;
    const glm::vec3 at(2, 0, 5);
    scene.MakeEnemy(EnemyType::NormalEnemy, at, "RandomBuffChest").OnDeath();
    ASSERT_EQ(scene.items->CreatedItems().size(), 1u);
    EXPECT_EQ(scene.items->CreatedItems()[0]->GetTransform().Position(), at);

    scene.Sheet().ExtraDropChestChance = 1.0f;
    scene.MakeEnemy(EnemyType::NormalEnemy, at, "RandomBuffChest").OnDeath();
    ASSERT_EQ(scene.items->CreatedItems().size(), 3u);
    EXPECT_EQ(scene.items->CreatedItems()[1]->GetTransform().Position(),
              at + glm::vec3(-0.2f, 0, 0.2f));
    EXPECT_EQ(scene.items->CreatedItems()[2]->GetTransform().Position(),
              at + glm::vec3(0.2f, 0, 0));

    // The chest-enemy chance doubles any drop of a chest enemy, the chest chance only chests.
    scene.Sheet().ExtraDropChestChance = 0.0f;
    scene.Sheet().ExtraChestMonsterDoubleChance = 1.0f;
    scene.MakeEnemy(EnemyType::NormalEnemy, at, "TalentScrollChest").OnDeath();
    EXPECT_EQ(scene.items->CreatedItems().size(), 4u);
    scene.MakeEnemy(EnemyType::Chest, at, "TalentScrollChest").OnDeath();
    EXPECT_EQ(scene.items->CreatedItems().size(), 6u);

    // A name no template carries drops nothing named, and still its coins.
    const std::size_t before = scene.Pool().CountSpawned();
    scene.MakeEnemy(EnemyType::NormalEnemy, at, "Item_Nothing").OnDeath();
    EXPECT_EQ(scene.items->CreatedItems().size(), 6u);
    EXPECT_EQ(scene.Pool().CountSpawned(), before + 5u + 2u);
}

TEST(KillDropTest, RestartRemovesTheChestsButCoinsInFlightAreStillCollected) {
    DropTestScene scene;
    scene.MakeEnemy(EnemyType::NormalEnemy, {0, 0, 0}, "RandomBuffChest").OnDeath();
    const Engine::Ref<Engine::SceneObject> chest = scene.items->CreatedItems().at(0);
    scene.run->GameRestart();
    EXPECT_TRUE(scene.items->CreatedItems().empty());
    scene.driver.RunFrames(1);
    EXPECT_FALSE(chest);
    EXPECT_GT(scene.Pool().CountSpawned(), 0u);
    scene.driver.RunSeconds(2.3);
    EXPECT_EQ(scene.Pool().CountSpawned(), 0u);
    EXPECT_GT(scene.Sheet().InGameGold, 0);
}

}  // namespace
}  // namespace Quarn::Game
