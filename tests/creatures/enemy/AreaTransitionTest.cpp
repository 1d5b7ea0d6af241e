// Tests of the area transitions: portal groups, the boss stop zone and the chapter's end object,
// each touched by the hero through the physics step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/run/world/WorldContent.h"
#include "engine/render/ShapeRenderer.h"
#include "framework/events/SubscriptionList.h"
#include "run/world/AreaEvents.h"
#include "run/world/AreaNode.h"
#include "run/world/AreaPortal.h"
#include "run/world/BossStageZone.h"
#include "run/world/GameEndObject.h"
#include "tests/creatures/enemy/EnemyFixture.h"

namespace Quarn::EnemyTest {

namespace {

using Game::AreaNode;
using Game::EventType;

// Each test places a zone or portal group on the lane, spawns the hero short of it at z 10 and
// moves it in with Walk. What the touch caused is then read from the two bus recorders, from the
// run's own event or from the touched objects.
class AreaTransitionTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        // The bus gets the addresses of this fixture's recorders, so a subscription must not
        // outlive them.
        subscriptions_.Add(Bus::Subscribe<Bus::TriggerNextArea>(&portals, &BusRecorder::On));
        subscriptions_.Add(Bus::Subscribe<Bus::Victory>(&victory, &BusRecorder::On));
    }
    void TearDown() override {
        // Unsubscribes first, so nothing sent while the base fixture shuts down reaches the
        // recorders.
        subscriptions_.Clear();
        EnemyFixture::TearDown();
    }

    // Init creates the portals at once, so callers can inspect them without running a frame. The
    // group receives pointers to the nodes, which the tests keep as locals until they finish.
    Game::AreaTriggerGroupManager& Group(const std::vector<const AreaNode*>& targets, float z) {
        Engine::SceneObject* object = Content::PortalGroupTemplate().Instantiate(world, nullptr);
        object->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, z));
        auto* group = object->GetComponent<Game::AreaTriggerGroupManager>();
        group->Init(targets);
        return *group;
    }

    /// The hero steps onto (x, z) and stays a few frames.
    void Walk(Game::BaseHero& hero, float x, float z) {
        hero.GetTransform().SetPosition(glm::vec3(x, 0.0f, z));
        // Touches are found by the fixed physics steps, which the run's slow motion after a
        // boss's death keeps out of a few frames.
        const double before = world.GetTime().fixedTime;
        Frames(3);
        // Waits until at least one fixed step has run since the move, for at most 60 frames beyond
        // the first three. Without this, a touch could go unnoticed and a check that nothing
        // happened would pass for the wrong reason.
        for (int frame = 0; frame < 60 && world.GetTime().fixedTime == before; ++frame) {
            Frames(1);
        }
    }

    static AreaNode Typed(const std::string& id, EventType type) {
        AreaNode node(2, id);
        node.EventType = type;
        return node;
    }

    BusRecorder portals;
    BusRecorder victory;

    // Declared after the recorders and so destroyed before them.
    Quarn::Event::SubscriptionList subscriptions_;
};

TEST_F(AreaTransitionTest, PortalsSpreadOverTheLaneAndTheFirstTouchClosesTheGroup) {
    const AreaNode boss = Typed("2_0", EventType::BossNormal);
    const AreaNode chest = Typed("2_1", EventType::ChestEnemy);
    const AreaNode tower = Typed("2_2", EventType::Challenge_Main);
    Game::AreaTriggerGroupManager& group = Group({&boss, &chest, &tower}, 20.0f);
    ASSERT_EQ(group.createdAreaTriggerObjs.size(), 3u);
    // The centres of three equal slots between x -1 and 1: each is 2/3 wide, so the outer two lie
    // 2/3 either side of the middle.
    const float expectedX[] = {-2.0f / 3.0f, 0.0f, 2.0f / 3.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(group.createdAreaTriggerObjs[i]->GetTransform().Position().x, expectedX[i],
                    1e-5f);
        EXPECT_FLOAT_EQ(group.createdAreaTriggerObjs[i]->GetTransform().Position().z, 20.0f);
    }
    const auto* tinted = group.createdAreaTriggerObjs[1]->GetComponent<Engine::ShapeRenderer>();
    EXPECT_FLOAT_EQ(tinted->color.b, 0.2f) << "the chest portal takes the chest colour";
    // The label is read only after a frame has run, while the positions and the colour are checked
    // straight after Init.
    Frames(1);
    EXPECT_EQ(group.createdAreaTriggerObjs[2]->GetComponent<Game::NextAreaTrigger>()->TMP, "???");

    Game::BaseHero& hero = SpawnHero(glm::vec3(0.0f, 0.0f, 10.0f));
    Frames(2);
    Walk(hero, 0.0f, 20.0f);
    ASSERT_EQ(portals.count, 1);
    // The event carries the same node pointer that was given to Init, so the addresses are
    // compared.
    EXPECT_EQ(*std::any_cast<const AreaNode*>(&portals.last.at(0)), &chest);
    EXPECT_FALSE(group.createdAreaTriggerObjs[1]->ActiveSelf()) << "the taken portal is hidden";
    EXPECT_TRUE(group.createdAreaTriggerObjs[0]->ActiveSelf());

    // The other portals stay, closed.
    Walk(hero, 0.0f, 10.0f);
    // Comes in again from outside, onto the left portal, which is still active. The count staying
    // at 1 shows that the whole group closed, not just the portal taken.
    Walk(hero, -2.0f / 3.0f, 20.0f);
    EXPECT_EQ(portals.count, 1);
}

TEST_F(AreaTransitionTest, ALoneNodeGetsTheSinglePortalInTheMiddle) {
    const AreaNode next = Typed("2_0", EventType::Merchant);
    Game::AreaTriggerGroupManager& group = Group({&next}, 5.0f);
    ASSERT_EQ(group.createdAreaTriggerObjs.size(), 1u);
    EXPECT_EQ(group.createdAreaTriggerObjs[0]->Name(), "Portal_Single");
    EXPECT_FLOAT_EQ(group.createdAreaTriggerObjs[0]->GetTransform().Position().x, 0.0f);
    group.Init({});
    Frames(1);
    EXPECT_TRUE(group.createdAreaTriggerObjs.empty()) << "a new Init replaces the portals";
}

TEST_F(AreaTransitionTest, TheStopZoneAnnouncesItsAreasLiveBossOrNone) {
    auto config = MakeEnemy("Warlord", 100);
    // Both enemies stand at x 3, beside the hero's path at x 0. The minion is spawned first, so
    // spawned[0] is the minion and spawned[1] the boss.
    Spawn(config, EnemyType::NormalEnemy, glm::vec3(3.0f, 0.0f, 30.0f), "1_0");
    Spawn(config, EnemyType::LevelBoss, glm::vec3(3.0f, 0.0f, 32.0f), "1_0");
    Frames(3);
    ASSERT_EQ(spawned.size(), 2u);
    Engine::SceneObject* zone = Content::BossStageZoneTemplate().Instantiate(world, nullptr);
    zone->GetTransform().SetPosition(glm::vec3(0.0f, 0.3f, 20.0f));
    zone->GetComponent<Game::BossStageZone>()->areaIdx = "1_0";
    std::vector<Game::BaseEnemy*> met;
    run->OnBigBossMeet.Add([&met](Game::BaseEnemy* boss) { met.push_back(boss); });

    Game::BaseHero& hero = SpawnHero(glm::vec3(0.0f, 0.0f, 10.0f));
    Frames(2);
    Walk(hero, 0.0f, 20.0f);
    ASSERT_EQ(met.size(), 1u);
    EXPECT_EQ(met[0], spawned[1]) << "the boss, not the minion of the same area";

    // A big boss ignores hits until it is ready, so the flag is set by hand before the kill.
    spawned[1]->isReady = true;
    Kill(*spawned[1]);
    Walk(hero, 0.0f, 10.0f);
    Walk(hero, 0.0f, 20.0f);
    ASSERT_EQ(met.size(), 2u);
    // The zone still announces on a second entry, but with null: the minion, which the test never
    // kills, does not stand in for the boss.
    EXPECT_EQ(met[1], nullptr);
}

TEST_F(AreaTransitionTest, TheEndObjectEndsTheChapterOnce) {
    Engine::SceneObject* end = Content::GameEndObjectTemplate().Instantiate(world, nullptr);
    end->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 20.0f));
    Game::BaseHero& hero = SpawnHero(glm::vec3(0.0f, 0.0f, 10.0f));
    Frames(2);
    Walk(hero, 0.0f, 20.0f);
    Walk(hero, 0.0f, 10.0f);
    // A second full entry after stepping out, which must not send another victory.
    Walk(hero, 0.0f, 20.0f);
    EXPECT_EQ(victory.count, 1);
    EXPECT_TRUE(std::any_cast<bool>(victory.last.at(0)));
}

TEST_F(AreaTransitionTest, TheEndObjectSendsNothingOnceTheRunHasEnded) {
    Engine::SceneObject* end = Content::GameEndObjectTemplate().Instantiate(world, nullptr);
    end->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 20.0f));
    Game::BaseHero& hero = SpawnHero(glm::vec3(0.0f, 0.0f, 10.0f));
    Frames(2);
    // The recorder counts this send too, so a final count of 1 means the end object added none.
    Bus::Send<Bus::Victory>(true);  // the last boss's death came first
    ASSERT_TRUE(run->IsGameFinished());
    Walk(hero, 0.0f, 20.0f);
    EXPECT_EQ(victory.count, 1) << "the chapter has ended once";
    // Shows that the touch did register, so the unchanged count is not due to a missed contact.
    EXPECT_TRUE(end->GetComponent<Game::GameEndObject>()->HasEnded());
}

TEST_F(AreaTransitionTest, TheStopDistanceIsTheBossesEntryOrTheDefault) {
    auto listed = MakeEnemy("Listed", 1);
    auto other = MakeEnemy("Other", 1);
    Game::BossStageZoneSetting setting;
    EXPECT_FLOAT_EQ(setting.GetStopDist(listed.get()), 2.5f);
    // The entry names only the enemy and leaves its distance at the entry's own default, 3.0. An
    // enemy without an entry gets the setting's 2.5, even when the list is not empty.
    setting.stageZoneData.push_back({listed});
    EXPECT_FLOAT_EQ(setting.GetStopDist(listed.get()), 3.0f);
    EXPECT_FLOAT_EQ(setting.GetStopDist(other.get()), 2.5f);
}

}  // namespace

}  // namespace Quarn::EnemyTest
