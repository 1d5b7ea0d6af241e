/*
 * Runs a World frame by frame and checks which trigger reports arrive, in what order and how soon.
 * The fixture builds a runner with a body and a trigger zone, each with a recorder; a test changes
 * something, runs some frames and takes the recorded events. Taking them also empties the
 * recorder, so a check sees what came since the last take. Moves are noticed by the next physics
 * step, while disabling or deactivating ends a contact within the call.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

using PhysicsTest::ContactRecorder;
using Events = std::vector<std::string>;

// A runner with a body moving through a trigger zone along the lane. With the fixed step of
// 0.02 s and one step per frame, the runner (radius 0.5) enters the zone (half depth 1 at
// z = 5) once its centre passes z = 3.5 and leaves past z = 6.5.
class TriggerContactTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Layer names and the matrix are reached through static calls and outlive a World, so a
        // change left by another test would carry over into this one.
        PhysicsLayers::ResetToDefaults();
        // Equal to the driver's frame time, so one frame makes one step; the tests count on this
        // when they list the exact events of a number of frames.
        world.GetTime().fixedDeltaTime = 0.02f;
        runner = &world.CreateObject("Runner");
        runner->GetTransform().SetPosition({0, 0, 0});
        runnerCollider = &runner->AddComponent<SphereCollider>();
        body = &runner->AddComponent<PhysicsBody>();
        runnerLog = &runner->AddComponent<ContactRecorder>();

        zone = &world.CreateObject("Zone");
        zone->GetTransform().SetPosition({0, 0, 5});
        zoneCollider = &zone->AddComponent<BoxCollider>();
        zoneCollider->SetSize({2, 2, 2});
        zoneCollider->SetTrigger(true);
        zoneLog = &zone->AddComponent<ContactRecorder>();
    }
    void TearDown() override { PhysicsLayers::ResetToDefaults(); }

public:
    // Steps frames until the runner has moved to z (velocity 10 along z: 0.2 per frame).
    void RunTo(float z) {
        // Positions are float sums of 0.2. Without the tolerance a sum just below 3.4 would cost
        // one more frame and carry the runner to 3.6, already inside the zone.
        driver.RunUntil([&] { return runner->GetTransform().Position().z >= z - 1e-4f; }, 1000);
    }

    // Public because the stop and resume lambdas reach these members through a
    // TriggerContactTest&, which protected access does not allow from a derived test class.
    World world;
    // Must stay declared after world, which it is built from: members are built in this order and
    // destroyed in reverse.
    HeadlessDriver driver{world, 0.02f};
    SceneObject* runner = nullptr;
    SphereCollider* runnerCollider = nullptr;
    PhysicsBody* body = nullptr;
    ContactRecorder* runnerLog = nullptr;
    SceneObject* zone = nullptr;
    BoxCollider* zoneCollider = nullptr;
    ContactRecorder* zoneLog = nullptr;
};

TEST_F(TriggerContactTest, EnterStayExitReachBothObjectsInOrder) {
    body->SetVelocity({0, 0, 10});
    // At 3.4 the runner's front is at 3.9, short of the zone's face at 4.
    RunTo(3.4f);
    EXPECT_TRUE(zoneLog->Take().empty());
    driver.RunFrames(1);  // z = 3.6: inside
    EXPECT_EQ(zoneLog->Take(), Events{"enter Runner"});
    EXPECT_EQ(runnerLog->Take(), Events{"enter Zone"});
    driver.RunFrames(3);
    EXPECT_EQ(zoneLog->Take(), (Events{"stay Runner", "stay Runner", "stay Runner"}));
    RunTo(6.6f);
    const Events zoneEvents = zoneLog->Take();
    ASSERT_FALSE(zoneEvents.empty());
    EXPECT_EQ(zoneEvents.back(), "exit Runner");
    EXPECT_EQ(std::count(zoneEvents.begin(), zoneEvents.end(), "exit Runner"), 1);
    EXPECT_EQ(runnerLog->events.back(), "exit Zone");
    driver.RunFrames(5);
    EXPECT_TRUE(zoneLog->Take().empty());
}

TEST_F(TriggerContactTest, StopsEndContactsAtOnceAndRestartsThem) {
    // A way to end a contact without moving anything, and the way to undo it. runnerHearsExit is
    // false where the runner itself goes inactive, as its own recorder is then not told.
    struct Case {
        const char* name;
        std::function<void(TriggerContactTest&)> stop;
        std::function<void(TriggerContactTest&)> resume;
        bool runnerHearsExit;
    };
    const std::vector<Case> cases = {
        {"collider disabled", [](auto& t) { t.runnerCollider->SetEnabled(false); },
         [](auto& t) { t.runnerCollider->SetEnabled(true); }, true},
        {"object deactivated", [](auto& t) { t.runner->SetActive(false); },
         [](auto& t) { t.runner->SetActive(true); }, false},
        {"zone trigger disabled", [](auto& t) { t.zoneCollider->SetEnabled(false); },
         [](auto& t) { t.zoneCollider->SetEnabled(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner->GetTransform().SetPosition({0, 0, 5});
        driver.RunFrames(2);
        ASSERT_EQ(zoneLog->Take(), (Events{"enter Runner", "stay Runner"}));
        runnerLog->Take();
        c.stop(*this);
        // No frame runs between stop and this check, so the exit has to be sent from inside the
        // call that stopped the contact.
        EXPECT_EQ(zoneLog->Take(), Events{"exit Runner"}) << "the exit comes at once";
        EXPECT_EQ(runnerLog->Take(), c.runnerHearsExit ? Events{"exit Zone"} : Events{});
        driver.RunFrames(3);
        EXPECT_TRUE(zoneLog->Take().empty()) << "no second exit";
        c.resume(*this);
        driver.RunFrames(1);
        // The runner never left the zone, but the old contact has ended, so the new one opens with
        // an enter and not a stay.
        EXPECT_EQ(zoneLog->Take(), Events{"enter Runner"});
        // Ends the contact before the next case, which expects to begin with an enter; the exit
        // this causes is dropped.
        runner->GetTransform().SetPosition({0, 0, -10});
        driver.RunFrames(1);
        zoneLog->Take();
        runnerLog->Take();
    }
}

TEST_F(TriggerContactTest, DestroyedObjectsEndTheirContacts) {
    runner->GetTransform().SetPosition({0, 0, 5});
    driver.RunFrames(1);
    ASSERT_EQ(zoneLog->Take(), Events{"enter Runner"});
    runner->Destroy();
    // Destroy does not remove the runner at once, so this frame's step still finds it in the zone
    // and reports a stay before the exit.
    driver.RunFrames(1);  // the destruction happens at the end of this frame
    EXPECT_EQ(zoneLog->Take(), (Events{"stay Runner", "exit Runner"}));
    driver.RunFrames(2);
    EXPECT_TRUE(zoneLog->Take().empty());
    EXPECT_EQ(PhysicsWorld::Of(world).ContactCount(), 0u);
}

TEST_F(TriggerContactTest, LayerMatrixSolidPairsAndTimeScaleZeroMakeNoContact) {
    PhysicsLayers::SetName(8, "Hero");
    PhysicsLayers::SetName(9, "Zone");
    runner->SetLayer(8);
    zone->SetLayer(9);
    PhysicsLayers::IgnoreLayerCollision(8, 9);
    runner->GetTransform().SetPosition({0, 0, 5});
    driver.RunFrames(2);
    EXPECT_TRUE(zoneLog->Take().empty());

    PhysicsLayers::IgnoreLayerCollision(8, 9, false);
    zoneCollider->SetTrigger(false);  // two solid colliders: no contact reports
    driver.RunFrames(2);
    EXPECT_TRUE(zoneLog->Take().empty());

    zoneCollider->SetTrigger(true);
    // The pair may touch again, but with time stopped no step can report it; the enter waits until
    // the scale is back at 1.
    world.GetTime().timeScale = 0.0f;
    driver.RunFrames(3);
    EXPECT_TRUE(zoneLog->Take().empty()) << "no physics step while paused";
    world.GetTime().timeScale = 1.0f;
    driver.RunFrames(1);
    EXPECT_EQ(zoneLog->Take(), Events{"enter Runner"});
}

TEST_F(TriggerContactTest, LayerAndMatrixChangesDuringAContactCountFromTheNextStep) {
    // Each step keeps the layers' masks it read; a change to the matrix or to an object's layer
    // must still end or start the contact at the next step.
    struct Case {
        const char* name;
        std::function<void()> change;
        Events heard;
    };
    // The order matters, as each case starts from the layers and contact the one before left.
    // Ignoring 10 with 9 changes nothing while the runner is on 8, but ends the contact once it
    // moves to 10. The reset clears that rule while the runner, back on 8, is touching, hence a
    // stay.
    const std::vector<Case> cases = {
        {"the pair's layers ignored",
         [] { PhysicsLayers::IgnoreLayerCollision(8, 9); },
         {"exit Runner"}},
        {"the pair's layers touch again",
         [] { PhysicsLayers::IgnoreLayerCollision(8, 9, false); },
         {"enter Runner"}},
        {"another pair ignored",
         [] { PhysicsLayers::IgnoreLayerCollision(10, 9); },
         {"stay Runner"}},
        {"the runner moved to that layer", [this] { runner->SetLayer(10); }, {"exit Runner"}},
        {"the runner moved back", [this] { runner->SetLayer(8); }, {"enter Runner"}},
        {"the matrix reset", [] { PhysicsLayers::ResetToDefaults(); }, {"stay Runner"}},
        {"the zone moved to an ignored layer",
         [this] {
             PhysicsLayers::IgnoreLayerCollision(8, 11);
             zone->SetLayer(11);
         },
         {"exit Runner"}},
    };
    runner->SetLayer(8);
    zone->SetLayer(9);
    runner->GetTransform().SetPosition({0, 0, 5});
    driver.RunFrames(2);
    ASSERT_EQ(zoneLog->Take(), (Events{"enter Runner", "stay Runner"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        driver.RunFrames(1);
        EXPECT_EQ(zoneLog->Take(), c.heard);
    }
}

TEST_F(TriggerContactTest, ShapeChangesAtRunTimeCountFromTheNextStep) {
    runner->GetTransform().SetPosition({0, 0, 2.0f});
    driver.RunFrames(1);
    EXPECT_TRUE(zoneLog->Take().empty());
    // From z = 2 a radius of 2.1 reaches 4.1, just past the zone's face at 4.
    runnerCollider->SetRadius(2.1f);
    driver.RunFrames(1);
    EXPECT_EQ(zoneLog->Take(), Events{"enter Runner"});
    // Shrinking alone would end the contact, but the zone moves before the next step. The ball
    // then spans 1.5 to 2.5 and still meets the zone, so a stay is heard and no exit.
    runnerCollider->SetRadius(0.5f);
    zoneCollider->SetCenter({0, 0, -2.0f});  // the zone now spans z 2..4 around its object
    driver.RunFrames(1);
    EXPECT_EQ(zoneLog->Take(), Events{"stay Runner"});
    zoneCollider->SetCenter({0, 0, 0});
    driver.RunFrames(1);
    EXPECT_EQ(zoneLog->Take(), Events{"exit Runner"});
    EXPECT_FLOAT_EQ(runnerCollider->Radius(), 0.5f);
}

TEST_F(TriggerContactTest, HandlerThatDisablesAColliderDuringDeliveryIsSafe) {
    // Ends the contact from within its own enter call. The target must be set before the first
    // enter can come.
    class Disabler : public Component {
    public:
        Collider* target = nullptr;
        void OnTriggerEnter(Collider&) override { target->SetEnabled(false); }
    };
    // Added after the zone's recorder from SetUp, so the recorder has the enter written down
    // before the exit is caused.
    auto& disabler = zone->AddComponent<Disabler>();
    disabler.target = runnerCollider;
    runner->GetTransform().SetPosition({0, 0, 5});
    driver.RunFrames(1);
    EXPECT_EQ(zoneLog->Take(), (Events{"enter Runner", "exit Runner"}));
    EXPECT_EQ(PhysicsWorld::Of(world).ContactCount(), 0u);
}

TEST_F(TriggerContactTest, ABodysObjectHearsItsChildCollidersAndTheyIgnoreEachOther) {
    SceneObject& hero = world.CreateObject("Hero");
    hero.GetTransform().SetPosition({0, 0, 5});
    hero.AddComponent<PhysicsBody>();
    auto& heroLog = hero.AddComponent<ContactRecorder>();
    SceneObject& feet = world.CreateObject("Feet", &hero);
    auto& feetTrigger = feet.AddComponent<SphereCollider>();
    feetTrigger.SetTrigger(true);
    SceneObject& head = world.CreateObject("Head", &hero);
    head.AddComponent<BoxCollider>();  // overlaps the feet, same body: no contact
    runner->GetTransform().SetPosition({0, 0, -20});
    driver.RunFrames(1);
    // One report per touching collider of the body, as each pair is its own contact.
    EXPECT_EQ(heroLog.Take(), (Events{"enter Zone", "enter Zone"}));
    EXPECT_EQ(zoneLog->Take(), (Events{"enter Feet", "enter Head"}));
    // Feet with zone and head with zone make two; a contact between feet and head would be a
    // third.
    EXPECT_EQ(PhysicsWorld::Of(world).ContactCount(), 2u);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST_F(TriggerContactTest, AColliderStoppedByItsFirstEnterLeavesTheOthersOfThatStepUntold) {
    SceneObject& second = world.CreateObject("Second");
    second.GetTransform().SetPosition({0, 0, 7});  // beside the zone, not touching it
    auto& secondZone = second.AddComponent<BoxCollider>();
    secondZone.SetTrigger(true);
    auto& secondLog = second.AddComponent<ContactRecorder>();
    // Added after the runner's recorder, which therefore hears the enter before the stop.
    runner->AddComponent<PhysicsTest::StopAtFirstEnter>();
    // The ball spans z 5.7 to 6.7, overlapping the zone's end at 6 and the box around 7.
    runner->GetTransform().SetPosition({0, 0, 6.2f});  // touching both
    driver.RunFrames(2);
    // The runner hears its first enter and stops at once; neither zone had been told yet.
    EXPECT_EQ(runnerLog->Take(), (Events{"enter Zone", "exit Zone"}));
    EXPECT_TRUE(zoneLog->Take().empty()) << "no exit without an enter";
    EXPECT_TRUE(secondLog.Take().empty());
    EXPECT_EQ(PhysicsWorld::Of(world).ContactCount(), 0u);
}

}  // namespace
}  // namespace Engine
