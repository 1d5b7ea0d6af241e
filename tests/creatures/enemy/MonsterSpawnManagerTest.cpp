// Tests of the enemy spawner: one pool per configuration, reuse by type, the fixed order of an
// enemy's death, the too-far release and template loads that fail or outlive the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/LogCapture.h"
#include "framework/events/SubscriptionList.h"
#include "tests/creatures/enemy/EnemyFixture.h"

namespace Quarn::EnemyTest {

namespace {

using MonsterSpawnManagerTest = EnemyFixture;

// The second request arrives while the first is still loading, so it has to wait for that load and
// share the pool it makes. Starting its own load would raise the count to 2.
TEST_F(MonsterSpawnManagerTest, TwoRequestsInOneFrameLoadTheTemplateOnceAndBothEnemiesAppear) {
    auto config = MakeEnemy("Slime", 40);
    // The fixture keeps its tasks in a deque, whose push_back leaves references to earlier
    // elements valid, so this one survives the next Spawn.
    Engine::Task<void>& first = Spawn(config, EnemyType::NormalEnemy, glm::vec3(1.0f, 0.0f, 5.0f));
    Engine::Task<void>& second =
        Spawn(config, EnemyType::NormalEnemy, glm::vec3(-1.0f, 0.0f, 7.0f));
    EXPECT_TRUE(spawned.empty()) << "the template loads over a frame";

    Frames(3);

    ASSERT_TRUE(first.IsDone() && second.IsDone());
    EXPECT_FALSE(first.IsFaulted() || second.IsFaulted());
    EXPECT_EQ(spawner->TemplateLoads(), 1);
    EXPECT_TRUE(spawner->HasPool(*config));
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_NE(spawned[0], spawned[1]);
    EXPECT_EQ(run->GameData().Enemy().size(), 2u);
    // The callbacks run in the order of the requests: index 0 is checked by the first position's
    // z, index 1 by the second position's x.
    EXPECT_FLOAT_EQ(spawned[0]->GetTransform().Position().z, 5.0f);
    EXPECT_FLOAT_EQ(spawned[1]->GetTransform().Position().x, -1.0f);
    EXPECT_EQ(spawned[0]->AreaID, "1_0");
    EXPECT_EQ(spawned[0]->EnemyType(), EnemyType::NormalEnemy);
}

// One object lives twice here, first as a small boss and then as a normal enemy. What its death
// raises must follow the type of the current spawn, so nothing of the boss life may stay on the
// pooled object.
TEST_F(MonsterSpawnManagerTest, AFormerBossReusedAsANormalEnemyRaisesNoBossEvent) {
    auto config = MakeEnemy("Ogre", 30);
    int bigDeaths = 0;
    int smallDeaths = 0;
    run->OnBigBossDeath.Add([&bigDeaths](Game::BaseEnemy*) { ++bigDeaths; });
    run->OnSmallBossDeath.Add([&smallDeaths](Game::BaseEnemy*) { ++smallDeaths; });

    Spawn(config, EnemyType::NormalBoss);
    Frames(3);
    ASSERT_EQ(spawned.size(), 1u);
    Game::BaseEnemy* boss = spawned[0];
    Kill(*boss);
    EXPECT_EQ(smallDeaths, 1);
    EXPECT_FALSE(boss->GetSceneObject().ActiveSelf()) << "back in its pool";
    EXPECT_EQ(spawner->CountKept(*config), 1u);
    EXPECT_TRUE(run->GameData().Enemy().empty());

    Spawn(config, EnemyType::NormalEnemy);
    // One frame is enough this time, because the pool already exists and no template has to load.
    Frames(1);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[1], boss) << "the pool hands the same object out again";
    EXPECT_EQ(boss->CurrentHealth(), 30) << "a new life with full health";
    Kill(*boss);
    // Still 1 from the first life: the second death added nothing to either boss counter.
    EXPECT_EQ(smallDeaths, 1);
    EXPECT_EQ(bigDeaths, 0);
}

// Each handler writes down the state it sees when called, so the list shows the release as well as
// the order. The boss event still finds the enemy in the run's live list, the enemy's own death
// handler finds the object already switched off, and the run's death event comes last.
TEST_F(MonsterSpawnManagerTest, ABigBossDeathRunsBossRoutingThenReleaseThenTheRunsHandlers) {
    auto config = MakeEnemy("Warlord", 50);
    std::vector<std::string> order;
    run->OnBigBossDeath.Add([&order, this](Game::BaseEnemy* e) {
        order.push_back(std::string("boss event, live ") +
                        (run->GameData().Enemy().empty() ? "no" : "yes"));
        (void)e;
    });
    // The run manager's handler: subscribed when the spawner announces the enemy.
    spawner->OnGenerateEnemy.Add([&order](Game::BaseEnemy* e) {
        // Subscribing from the announcement puts this handler on the enemy before the test can
        // kill it.
        e->OnEnemyDeath.Add([&order](Game::BaseEnemy* dead) {
            order.push_back(std::string("drops, active ") +
                            (dead->GetSceneObject().ActiveSelf() ? "yes" : "no"));
        });
    });
    run->OnEnemyDeath.Add([&order](Game::BaseEnemy*) { order.push_back("run death"); });

    Spawn(config, EnemyType::LevelBoss);
    Frames(3);
    ASSERT_EQ(spawned.size(), 1u);
    Game::BaseEnemy* boss = spawned[0];
    EXPECT_FALSE(boss->isReady) << "a big boss waits to be met";
    boss->isReady = true;
    Kill(*boss);

    // Comparing the whole list also proves that each handler ran exactly once.
    EXPECT_EQ(order,
              (std::vector<std::string>{"boss event, live yes", "drops, active no", "run death"}));
}

TEST_F(MonsterSpawnManagerTest, ATowerBossIsAnnouncedAtSpawnAndItsDeathAdvancesTheTower) {
    auto config = MakeEnemy("Keeper", 20);
    int met = 0;
    run->OnMeetChallengeTowerBoss.Add([&met](Game::BaseEnemy*) { ++met; });
    BusRecorder next;
    Quarn::Event::SubscriptionList subscriptions;
    subscriptions.Add(Bus::Subscribe<Bus::TriggerNextChallenge>(&next, &BusRecorder::On));

    Spawn(config, EnemyType::Challenge);
    Frames(3);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(met, 1);
    Kill(*spawned[0]);
    EXPECT_EQ(next.count, 1);
    EXPECT_TRUE(next.last.empty());
    // The subscription was made with a pointer to the local recorder, so it is dropped before the
    // recorder goes out of scope.
    subscriptions.Clear();
}

TEST_F(MonsterSpawnManagerTest, AnEnemyLeftTooFarBehindGoesBackToItsPoolWithoutDying) {
    auto config = MakeEnemy("Slime", 40);
    Spawn(config, EnemyType::NormalEnemy, glm::vec3(0.0f, 0.0f, 10.0f));
    Frames(3);
    ASSERT_EQ(spawned.size(), 1u);
    Game::BaseEnemy* enemy = spawned[0];
    int tooFar = 0;
    int deaths = 0;
    run->OnEnemyTooFar.Add([&tooFar](Game::BaseEnemy*) { ++tooFar; });
    run->OnEnemyDeath.Add([&deaths](Game::BaseEnemy*) { ++deaths; });

    // Exactly the recycle distance ahead is not too far.
    Game::BaseHero& hero = SpawnHero(glm::vec3(3.0f, 0.0f, 12.0f));
    Frames(2);
    EXPECT_EQ(tooFar, 0);
    EXPECT_TRUE(enemy->GetSceneObject().ActiveSelf());

    // Now 12.01 - 10 = 2.01, just over the limit, and a single frame is enough to release the
    // enemy.
    hero.GetTransform().SetPosition(glm::vec3(3.0f, 0.0f, 12.01f));
    Frames(1);
    EXPECT_EQ(tooFar, 1);
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(enemy->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(run->GameData().Enemy().empty());
    EXPECT_EQ(spawner->CountKept(*config), 1u);
}

TEST_F(MonsterSpawnManagerTest, ATemplateThatFailsToLoadEndsEveryRequestWaitingOnIt) {
    Engine::LogCapture log;
    Engine::TemplateRegistry registry(world);
    // With a registry set, the template's key must be found there. The builder that MakeEnemy put
    // into the template does not help, as the failed load shows.
    spawner->templates = &registry;
    int announced = 0;
    spawner->OnGenerateEnemy.Add([&announced](Game::BaseEnemy*) { ++announced; });
    auto config = MakeEnemy("Ghost", 10);  // its key is not registered

    Engine::Task<void>& first = Spawn(config, EnemyType::NormalEnemy);
    Engine::Task<void>& second = Spawn(config, EnemyType::NormalEnemy);
    Frames(5);

    ASSERT_TRUE(first.IsDone());
    ASSERT_TRUE(second.IsDone()) << "the waiting request must not poll for ever";
    EXPECT_TRUE(first.IsFaulted());
    EXPECT_TRUE(second.IsFaulted());
    // A failed load must leave no pool behind, or the retry below would find one without a usable
    // template.
    EXPECT_FALSE(spawner->HasPool(*config));
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(announced, 0);

    // Once registered, a later request loads it.
    registry.Register(config->AssetRefPrefab3D.Key(),
                      [](Engine::SceneObject& root) { root.AddComponent<Game::BaseEnemy>(); });
    Engine::Task<void>& retry = Spawn(config, EnemyType::NormalEnemy);
    Frames(3);
    EXPECT_TRUE(retry.IsDone() && !retry.IsFaulted());
    EXPECT_EQ(spawned.size(), 1u);
}

// Covers both sides of leaving a run: requests still loading end as faulted without calling back,
// and an enemy that outlives its pool is destroyed when it dies.
TEST_F(MonsterSpawnManagerTest, LeavingTheRunEndsWaitingRequestsAndLateReleasesDestroy) {
    auto kept = MakeEnemy("Slime", 10);
    Spawn(kept, EnemyType::NormalEnemy);
    Frames(3);
    ASSERT_EQ(spawned.size(), 1u);
    Game::BaseEnemy* survivor = spawned[0];

    auto config = MakeEnemy("Late", 10);
    Engine::Task<void>& first = Spawn(config, EnemyType::NormalEnemy);
    Engine::Task<void>& second = Spawn(config, EnemyType::NormalEnemy);
    // Sent before any frame has run, so both requests are still waiting for the template.
    Bus::Send<Bus::OnLeaveInGame>();
    Frames(3);

    EXPECT_TRUE(first.IsDone() && first.IsFaulted());
    EXPECT_TRUE(second.IsDone() && second.IsFaulted());
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_FALSE(spawner->HasPool(*kept));
    // Its pool is gone: the enemy that dies now is destroyed, not kept.
    const Engine::Ref<Engine::SceneObject> body(&survivor->GetSceneObject());
    Kill(*survivor);
    Frames(1);
    EXPECT_EQ(body.Get(), nullptr);

    // Nothing of the abandoned load stays cached: a new run's request loads the template again.
    const int loads = spawner->TemplateLoads();
    Engine::Task<void>& again = Spawn(config, EnemyType::NormalEnemy);
    Frames(3);
    EXPECT_TRUE(again.IsDone() && !again.IsFaulted());
    EXPECT_EQ(spawner->TemplateLoads(), loads + 1);
    EXPECT_EQ(spawned.size(), 2u);
}

// The body does carry an enemy component, so the refusal comes from the configuration's type
// alone.
TEST_F(MonsterSpawnManagerTest, APlainCreatureConfigurationSpawnsNoEnemy) {
    Engine::LogCapture log;
    auto plain = std::make_shared<Creature::CreatureConfig>();
    plain->ID = "Plain";
    plain->AssetRefPrefab3D = EnemyBody("Body_Plain");
    int called = 0;
    // Calls the spawner directly, since the fixture's Spawn accepts only an EnemyConfig. The task
    // still goes into the fixture's list so that it outlives this statement.
    tasks.push_back(spawner->CreateMonster(plain, nullptr, glm::vec3(0.0f), "1_0",
                                           EnemyType::NormalEnemy, 1.0f, 1.0f,
                                           [&called](Game::BaseEnemy*) { ++called; }));
    Frames(3);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(run->GameData().Enemy().empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no enemy configuration"));
}

}  // namespace

}  // namespace Quarn::EnemyTest
