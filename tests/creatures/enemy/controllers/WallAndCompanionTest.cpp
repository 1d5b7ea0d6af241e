// The boss wall breaks when the fight of its own area starts; the rival companion loses health
// per other death, regains it per hit on the hero and falls silent in an unbeaten boss fight;
// its spawner and trigger bring it in.
#include <gtest/gtest.h>

#include "creatures/enemy/controllers/BossWallController.h"
#include "creatures/enemy/controllers/BrotherMonsterController.h"
#include "creatures/enemy/controllers/FollowPlayerWalk.h"
#include "enemy_skills/spawners/BrotherSpawnManager.h"
#include "run/buffs/BroTriggerDispatcher.h"
#include "tests/creatures/enemy/controllers/ControllerFixture.h"
#include "tests/support/BossFight.h"

namespace Quarn::EnemyAiTest {

namespace {

using Creature::Enemy::BossWallController;
using Creature::Enemy::BrotherMonsterController;

/// The hero walks into the boss zone of an area; the first live boss of that area is met.
class BossZoneFixture : public ControllerFixture {
protected:
    // Needs a hero spawned beforehand. The ASSERT leaves only this helper when there is none, so
    // the calling test runs on and fails at its own checks. The callback gives the walk a way to
    // advance the world by one frame.
    void MeetBoss(const std::string& area) {
        Game::BaseHero* hero = run->GameData().Hero();
        ASSERT_NE(hero, nullptr);
        Testing::WalkIntoBossZone(world, hero->GetSceneObject(), area, [this] { Frames(1); });
    }
    /// The hero stands in that area, as the world records the node its portal led to.
    void EnterArea(Game::AreaNode& node) { generator->curAreaNode = &node; }
};

class WallTest : public BossZoneFixture {
protected:
    // The body callback gives each wall built from it an effect template that does nothing but
    // raise breakEffects, so the tests count breaks without a real effect. Both callbacks hold the
    // fixture by pointer, which makes the config usable only while the fixture lives.
    std::shared_ptr<EnemyConfig> WallConfig() {
        return Config("Wall", 500,
                      ControllerBody<BossWallController>(
                          "Body_Wall", [this](Engine::SceneObject&, BossWallController& wall) {
                              wall.destroyFX = Engine::ObjectTemplate(
                                  "WallBreak", [this](Engine::SceneObject&) { ++breakEffects; });
                          }));
    }
    int breakEffects = 0;
};

TEST_F(WallTest, TheWallBreaksOnlyWhenTheBigBossOfItsOwnAreaIsMet) {
    SpawnHero(glm::vec3(0.0f, 0.0f, -6.0f));
    // Counting has to begin before the wall can break. The total of 1 checked at the end then also
    // shows that meeting the two bosses killed neither of them.
    CountRunDeaths();
    auto boss = EnemyTest::MakeEnemy("Boss", 100);
    auto& wall =
        SpawnNow<BossWallController>(WallConfig(), EnemyType::Invincible, glm::vec3(0, 0, 4));
    // The wall was given no area of its own in the call above, while this boss is placed in 2_0.
    // Meeting it must leave the wall standing, and the same steps with a boss of 1_0 must break
    // it, so the area is what makes the difference.
    SpawnNow<Game::BaseEnemy>(boss, EnemyType::LevelBoss, glm::vec3(0, 0, 6), "2_0");
    MeetBoss("2_0");
    EXPECT_FALSE(wall.IsDead());
    EXPECT_EQ(breakEffects, 0);

    SpawnNow<Game::BaseEnemy>(boss, EnemyType::LevelBoss, glm::vec3(1, 0, 6), "1_0");
    MeetBoss("1_0");
    EXPECT_TRUE(wall.IsDead());
    EXPECT_FALSE(wall.GetSceneObject().ActiveSelf()) << "back in its pool";
    EXPECT_EQ(breakEffects, 1);
    EXPECT_EQ(RunDeaths(), 1) << "the run hears the wall's death like any enemy's";
}

TEST_F(WallTest, AWallSpawnedAgainFromItsPoolBreaksOnceWithOneEffect) {
    SpawnHero(glm::vec3(0.0f, 0.0f, -6.0f));
    // One config serves all three spawns, because the address checks below depend on the pool
    // handing the same body back each time.
    auto config = WallConfig();
    auto boss = EnemyTest::MakeEnemy("Boss", 100);
    SpawnNow<Game::BaseEnemy>(boss, EnemyType::LevelBoss, glm::vec3(1, 0, 6), "1_0");
    auto& first = SpawnNow<BossWallController>(config, EnemyType::Invincible, glm::vec3(0, 0, 4));
    MeetBoss("1_0");
    Frames(1);
    // Also a life that left play without dying (the hero ran past it) must not listen twice.
    auto& second = SpawnNow<BossWallController>(config, EnemyType::Invincible, glm::vec3(0, 0, 4));
    // From here first, second and third name one controller in three successive lives. If the pool
    // gave a new object, a listener left over from an earlier life could not show up, so the test
    // stops here.
    ASSERT_EQ(&first, &second);
    // Raising the event by hand ends the second life without a death. Had that life kept its boss
    // listener, the third life would hear the next meeting twice.
    second.OnHeroTooFar.Invoke(&second);
    auto& third = SpawnNow<BossWallController>(config, EnemyType::Invincible, glm::vec3(0, 0, 4));
    ASSERT_EQ(&first, &third);
    // The first life already added one effect, so the counter starts again for the third life. The
    // death listener is also added only now. One break then reads as 1 and 1, and a doubled
    // reaction would read as 2.
    breakEffects = 0;
    int deaths = 0;
    third.OnEnemyDeath.Add([&deaths](Game::BaseEnemy*) { ++deaths; });
    MeetBoss("1_0");
    EXPECT_EQ(breakEffects, 1);
    EXPECT_EQ(deaths, 1);
}

class CompanionTest : public BossZoneFixture {
protected:
    std::shared_ptr<EnemyConfig> BroConfig(std::int32_t health) {
        return Config("Bro", health, ControllerBody<BrotherMonsterController>("Body_Bro"));
    }
    // Makes a new config on every call, so a test that wants the same companion back from the pool
    // has to spawn it with a config it keeps itself.
    BrotherMonsterController& SpawnBro(std::int32_t health) {
        auto& bro = SpawnNow<BrotherMonsterController>(BroConfig(health), EnemyType::Invincible,
                                                       glm::vec3(0, 0, 3), "Bro");
        Frames(1);  // its start step adds the run listeners
        return bro;
    }
};

// With health 2, the first minion's death leaves 1 and the second leaves 0, which kills the
// companion. The third death must not take it to -1, since a dead companion no longer listens to
// the run.
TEST_F(CompanionTest, ItLosesOneHealthPerOtherDeathAndDiesAtZeroThenHearsNoMore) {
    SpawnHero();
    BrotherMonsterController& bro = SpawnBro(2);
    auto minion = EnemyTest::MakeEnemy("Minion", 10);
    for (int i = 0; i < 3; ++i) {
        SpawnNow<Game::BaseEnemy>(minion, EnemyType::NormalEnemy, glm::vec3(i, 0, 5));
    }
    // Index 0 of spawned is the companion itself, as it was spawned first, so the three minions
    // are at 1 to 3.
    Kill(*spawned[1]);
    EXPECT_EQ(bro.CurrentHealth(), 1);
    Kill(*spawned[2]);
    EXPECT_EQ(bro.CurrentHealth(), 0);
    EXPECT_TRUE(bro.IsDead());
    Kill(*spawned[3]);
    EXPECT_EQ(bro.CurrentHealth(), 0) << "a companion out of play is not worn down";
}

TEST_F(CompanionTest, TheHeroAimsPastItEvenWhenItIsTheNearestEnemyAhead) {
    Game::BaseHero& hero = SpawnHero();
    SpawnBro(5);  // at z 3, ahead of every other enemy
    Frames(61);   // the hero's first target is chosen a second after it starts
    EXPECT_EQ(hero.attackTarget(), nullptr) << "a companion alone is no target";
    auto& minion = SpawnNow<Game::BaseEnemy>(EnemyTest::MakeEnemy("Minion", 10),
                                             EnemyType::NormalEnemy, glm::vec3(0, 0, 6));
    // The minion stands at z 6, behind the companion at z 3. One frame is enough for the hero to
    // take it, which shows that the companion is passed over and does not block the choice of a
    // farther enemy.
    Frames(1);
    EXPECT_EQ(hero.attackTarget(), &minion);
}

// The hit is reported by calling the companion directly, so no hero is needed. Healing is not
// capped: 5 + 3 gives 8 while the maximum stays 5.
TEST_F(CompanionTest, AFireHitOnTheHeroHealsItByThreeEvenAtFullHealth) {
    BrotherMonsterController& bro = SpawnBro(5);
    bro.OnHitHero();
    EXPECT_EQ(bro.CurrentHealth(), 8);
    EXPECT_EQ(bro.MaxHealth(), 5);
}

TEST_F(CompanionTest, ItFallsSilentInAnUnbeatenBossFightUntilABigBossDies) {
    SpawnHero();
    // Kept for the whole test so that the last spawn can draw the same companion from the pool.
    auto config = BroConfig(5);
    auto& bro = SpawnNow<BrotherMonsterController>(config, EnemyType::Invincible,
                                                   glm::vec3(0, 0, 3), "Bro");
    Frames(1);
    auto boss = EnemyTest::MakeEnemy("Boss", 100);
    SpawnNow<Game::BaseEnemy>(boss, EnemyType::LevelBoss, glm::vec3(0, 0, 6), "1_0");
    auto& fresh = SpawnNow<Game::BaseEnemy>(boss, EnemyType::LevelBoss, glm::vec3(1, 0, 6), "3_0");
    // The win must be on record before the meeting, because the companion is silenced only by a
    // boss that has not been beaten yet.
    run->GameData().SaveBeatBossIdx("1_0");
    MeetBoss("1_0");
    EXPECT_TRUE(bro.isUseSkill) << "a boss already beaten does not silence it";
    // EnterArea stores the address of the node and not a copy, so the node has to stay in scope
    // while the steps below still use the current area.
    Game::AreaNode third{3, "3_0"};
    EnterArea(third);
    MeetBoss("3_0");
    EXPECT_FALSE(bro.isUseSkill);
    // Silent, it still takes health changes.
    bro.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -1, false, false);
    // The change is a signed amount added to the health: 5 + (-1) = 4.
    EXPECT_EQ(bro.CurrentHealth(), 4);
    Kill(fresh);
    ASSERT_TRUE(fresh.IsDead());
    EXPECT_TRUE(bro.isUseSkill);

    // A companion whose life ended during a boss fight comes back able to cast.
    SpawnNow<Game::BaseEnemy>(boss, EnemyType::LevelBoss, glm::vec3(1, 0, 6), "4_0");
    Game::AreaNode fourth{4, "4_0"};
    EnterArea(fourth);
    MeetBoss("4_0");
    // Without this stop the final check would prove nothing, as a companion that was never
    // silenced would also be able to cast after its return.
    ASSERT_FALSE(bro.isUseSkill);
    Kill(bro);
    Frames(1);
    auto& next = SpawnNow<BrotherMonsterController>(config, EnemyType::Invincible,
                                                    glm::vec3(0, 0, 3), "Bro");
    // It is the same object that was silent when it died, so a true flag below can only come from
    // a reset between the two lives, not from the starting value of a new object.
    ASSERT_EQ(&next, &bro);
    EXPECT_TRUE(next.isUseSkill);
}

class CompanionSpawnTest : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        hero = &SpawnHero(glm::vec3(0.0f, 0.0f, -3.0f));
        // The manager and the companion's walk are tested against a run whose hero node is set by
        // hand here, so it has to point at the hero spawned just above.
        run->m_HeroNode = &hero->GetSceneObject();
        bros = &world.CreateObject("BrotherSpawnManager").AddComponent<Game::BrotherSpawnManager>();
        bros->gameManager = run;
        // The companion is made at z 0 and keeps ahead of the hero.
        bros->broConfig =
            Config("Bro", 5, Engine::ObjectTemplate("Body_Bro", [](Engine::SceneObject& root) {
                       root.AddComponent<Creature::Enemy::FollowPlayerWalk>();
                       root.AddComponent<BrotherMonsterController>();
                   }));
        bros->broSpawnHeight = 0.5f;
        Frames(1);
    }
    // Places the hero at once without crossing the ground between, then runs three frames. A test
    // that must see what a single frame does has to set the position itself.
    void MoveHero(float z) {
        hero->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, z));
        Frames(3);
    }
    Game::BaseHero* hero = nullptr;
    Game::BrotherSpawnManager* bros = nullptr;
};

TEST_F(CompanionSpawnTest, EveryHeroEntryIntoTheTriggerBringsOneMoreCompanion) {
    Engine::SceneObject& gate = world.CreateObject("BroTrigger");
    gate.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(2.0f, 2.0f, 0.5f));
    gate.GetComponent<Engine::BoxCollider>()->SetTrigger(true);
    gate.AddComponent<Game::BroTriggerDispatcher>();
    gate.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 10.0f));
    // Another body passing through does nothing.
    auto minion = EnemyTest::MakeEnemy("Minion", 10);
    SpawnNow<Game::BaseEnemy>(minion, EnemyType::NormalEnemy, glm::vec3(0, 0, 10));
    Frames(3);
    EXPECT_TRUE(bros->broList.empty());
    // The minion is the last enemy spawned, since no companion has come yet. It is removed so that
    // only the hero is in the gate during the moves that follow.
    Kill(*spawned.back());
    Frames(1);

    // The hero goes in, out and in again. That makes two entries and so two companions, and
    // staying inside for several frames adds none.
    MoveHero(10.0f);
    MoveHero(-3.0f);
    MoveHero(10.0f);
    Frames(3);
    ASSERT_EQ(bros->broList.size(), 2u);
    for (const auto& bro : bros->broList) {
        ASSERT_NE(bro.Get(), nullptr);
        auto* enemy = bro->GetComponent<BrotherMonsterController>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->AreaID, "Bro");
        EXPECT_EQ(enemy->EnemyType(), EnemyType::Invincible);
        EXPECT_FLOAT_EQ(enemy->GetTransform().Position().y, 0.5f);
        // Both companions pass this check although the first was made on the earlier visit: each
        // keeps 2.4 ahead of where the hero is now, so 10 + 2.4 = 12.4. As they share one
        // position, only the comparison of their objects below tells them apart.
        EXPECT_FLOAT_EQ(enemy->GetTransform().Position().z, 10.0f + 2.4f) << "ahead of the hero";
    }
    EXPECT_NE(bros->broList[0].Get(), bros->broList[1].Get());
}

TEST_F(CompanionSpawnTest, TheScheduleIsSortedFiresOncePerEntryAndStartsOverAfterARestart) {
    // Given out of order on purpose. The manager sorts the shared list in place, so the caller
    // sees its own list change.
    auto schedule = std::make_shared<std::vector<float>>(std::vector<float>{12.0f, 5.0f});
    bros->SaveBrotherSpawnPos(schedule);
    EXPECT_EQ(*schedule, (std::vector<float>{5.0f, 12.0f}));
    EXPECT_EQ(bros->broSpawnPos, schedule) << "the very list is kept";
    MoveHero(6.0f);
    EXPECT_EQ(bros->broList.size(), 1u);
    // The index names the next entry to check. At z 6 the hero is past 5 but not past 12, so one
    // companion has come and the index rests on the second entry.
    EXPECT_EQ(bros->curCheckIdx, 1);
    MoveHero(12.0f);
    EXPECT_EQ(bros->broList.size(), 1u) << "exactly 12 is not past 12";
    MoveHero(12.5f);
    EXPECT_EQ(bros->broList.size(), 2u);
    // A restart sets the index back and empties the companion list but keeps the schedule, which
    // is why the entries fire again without a second SaveBrotherSpawnPos.
    run->GameRestart();
    EXPECT_EQ(bros->curCheckIdx, 0);
    EXPECT_TRUE(bros->broList.empty());
    // The restart put the hero back at the start; it runs past both entries at once.
    hero->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 12.5f));
    Frames(1);
    EXPECT_EQ(bros->broList.size(), 1u) << "the schedule fires again from its first entry";
    Frames(1);
    EXPECT_EQ(bros->broList.size(), 2u) << "one a frame until it has caught up with the hero";
    // With both entries used up the index is past the end of the list, and further frames must add
    // nothing.
    Frames(3);
    EXPECT_EQ(bros->broList.size(), 2u);
}

}  // namespace

}  // namespace Quarn::EnemyAiTest
