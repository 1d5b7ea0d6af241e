/*
 * Runs the Animator component inside a world stepped at 0.05 s a frame, using the demo controller
 * from the source tree's data folder. The fixture installs that folder into the world, the world's
 * controller library loads machines from it by key, and the Animator plays them and moves its
 * object. The failure tests check that a bad key or an absent folder is logged and loads nothing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/DataFolder.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/anim/AnimationEventReceiver.h"
#include "engine/render/anim/Animator.h"
#include "engine/render/anim/AnimatorControllerLibrary.h"

namespace Engine {
namespace {

// Being a component lets it sit on the Animator's own object, where it receives that Animator's
// events without being registered by the test.
class EventLog : public Component, public AnimationEventReceiver {
public:
    void OnAnimationEvent(const AnimationEvent& e) override { names.push_back(e.functionName); }
    std::vector<std::string> names;
};

class AnimatorTest : public ::testing::Test {
protected:
    // The members below are built in order before this body runs, and destroyed in reverse, so the
    // data folder outlives the world that was given it.
    AnimatorTest() { world.Systems().Install(data); }

    DataFolder data{std::filesystem::path(QUARN_SOURCE_DIR) / "data"};
    World world;
    HeadlessDriver driver{world, 0.05f};
};

TEST_F(AnimatorTest, DrivesTheDemoMachineOnGameTimeAndAppliesThePose) {
    SceneObject& body = world.CreateObject("Body");
    body.GetTransform().SetLocalPosition({0, 1, 0});
    auto& animator = body.AddComponent<Animator>();
    auto& log = body.AddComponent<EventLog>();
    ASSERT_TRUE(animator.SetController("demo_bobber"));
    int landed = 0;
    animator.AddEventHandler("OnLand", [&](const AnimationEvent&) { ++landed; });

    driver.RunFrames(6);  // 0.3 s into the 1.2 s bob: half-way up
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Idle"));
    // The object's own height of 1 is kept and the pose comes on top of it: 1 + 0.075 = 1.075.
    EXPECT_NEAR(body.GetTransform().LocalPosition().y, 1.075f, 1e-3f);

    animator.SetTrigger("Jump");
    // The wait for Jump has to come first. The animator is in Idle at this point, so waiting for
    // Idle alone would end at once. The frame limits stop a machine that never switches.
    driver.RunUntil([&] { return animator.CurrentStateInfo().IsName("Jump"); }, 10);
    driver.RunUntil([&] { return animator.CurrentStateInfo().IsName("Idle"); }, 40);
    EXPECT_EQ(landed, 1);
    // The component hears every event in order, while the handler above was added for OnLand alone
    // and counts one.
    EXPECT_EQ(log.names, (std::vector<std::string>{"OnJumpStart", "OnLand"}));

    // With game time stopped, five frames must not move the state's time. Switching to unscaled
    // time then lets a single frame advance it.
    world.GetTime().timeScale = 0.0f;
    const float before = animator.CurrentStateInfo().normalizedTime;
    driver.RunFrames(5);
    EXPECT_FLOAT_EQ(animator.CurrentStateInfo().normalizedTime, before);
    animator.SetUsesUnscaledTime(true);
    driver.RunFrames(1);
    EXPECT_GT(animator.CurrentStateInfo().normalizedTime, before);
}

TEST_F(AnimatorTest, AMissingMachineIsLoggedAndTheAnimatorStaysInert) {
    auto& animator = world.CreateObject("Nobody").AddComponent<Animator>();
    EXPECT_FALSE(animator.SetController("no_such_machine"));
    animator.SetBool("Anything", true);
    EXPECT_FALSE(animator.Play("Idle"));
    driver.RunFrames(2);
    // The refused controller leaves no current state, so the name is empty, and neither the calls
    // above nor the frames may change that.
    EXPECT_EQ(animator.CurrentStateInfo().name, "");
}

TEST_F(AnimatorTest, TheWorldsLibraryReadsFromItsDataFolderAndSharesEachMachine) {
    AnimatorControllerLibrary& library = AnimatorControllerLibrary::Of(world);
    EXPECT_EQ(&AnimatorControllerLibrary::Of(world), &library);
    EXPECT_EQ(library.Folder(), data.Sub("anim"));
    const auto first = library.Load("demo_bobber");
    ASSERT_NE(first, nullptr);
    // Compares pointers: the second load returns the same asset, not an equal copy.
    EXPECT_EQ(library.Load("demo_bobber"), first);
}

TEST_F(AnimatorTest, AKeyThatCouldLeaveTheAnimFolderIsRefusedAndLoadsNothing) {
    LogCapture log;
    auto& animator = world.CreateObject("Sneaky").AddComponent<Animator>();
    for (const char* key : {"../anim/demo_bobber", "/demo_bobber", "sub\\demo_bobber"}) {
        SCOPED_TRACE(key);
        // Emptied for each key, so the error logged for an earlier key cannot satisfy the check
        // for a later one.
        log.Clear();
        EXPECT_FALSE(animator.SetController(key));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused state machine key"));
    }
}

TEST(AnimatorLibraryTest, AWorldWithoutADataFolderLogsItAndLoadsNothing) {
    LogCapture log;
    // A world of its own, because the fixture's world already has a data folder installed.
    World world;
    auto& animator = world.CreateObject("Body").AddComponent<Animator>();
    EXPECT_FALSE(animator.SetController("demo_bobber"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no data folder"));
}

}  // namespace
}  // namespace Engine
