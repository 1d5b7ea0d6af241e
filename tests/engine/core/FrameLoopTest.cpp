/*
 * Checks the order and the timing of a world's frame: components, step hooks, coroutines and a
 * delayed call write to one shared journal or counter, which is then compared with an exact
 * expectation. Frames are run either directly through Step, with a delta chosen by the test, or
 * through a HeadlessDriver that is given a constant frame length. Each test builds its own World,
 * so no clock or hook carries over from one to the next. The hooks hold references to locals of
 * the test, which have to stay alive until the last frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"

namespace {

using Journal = std::vector<std::string>;

class Phases : public Engine::Component {
public:
    explicit Phases(Journal& journal) : journal_(journal) {}
    void OnFixedUpdate() override { journal_.push_back("fixed"); }
    void OnUpdate() override { journal_.push_back("update"); }
    void OnLateUpdate() override { journal_.push_back("late"); }

private:
    // Not owned: the test declares its journal before the world, so that it is still there when
    // the world is torn down.
    Journal& journal_;
};

Engine::Task<void> NoteAfterNextFrame(Journal& journal) {
    co_await Engine::NextFrame();
    journal.push_back("task");
}

Engine::Task<void> NoteAtEndOfFrame(Journal& journal) {
    co_await Engine::EndOfFrame();
    journal.push_back("end-of-frame");
}

TEST(FrameLoopTest, OneFrameRunsItsStepsInOrder) {
    Journal journal;
    Engine::World world;
    // With the fixed step as long as a frame, the measured frame holds exactly one physics step
    // and one fixed update.
    world.GetTime().fixedDeltaTime = 1.0f / 60.0f;
    Engine::HeadlessDriver driver(world, 1.0f / 60.0f);
    auto& phases = world.CreateObject("phases").AddComponent<Phases>(journal);
    driver.RunFrames(1);  // starts the component
    // Drops what the starting frame wrote, so that the comparison covers a single frame.
    journal.clear();

    world.AddInputStep([&](float) { journal.push_back("input"); });
    world.AddPhysicsStep([&](float) { journal.push_back("physics"); });
    world.AddRenderStep([&](float) { journal.push_back("render"); });
    auto next = NoteAfterNextFrame(journal);
    auto end = NoteAtEndOfFrame(journal);
    // Even a zero delay does not run the callback here: its entry is expected after "late" in the
    // coming frame.
    Engine::Tweens::DelayedCall(
        0.0f, [&] { journal.push_back("tween"); }, Engine::TimeMode::Scaled,
        &phases.GetSceneObject());
    phases.GetSceneObject().GetTransform();
    // A destruction this frame must happen before the end-of-frame waiters.
    struct Dying : Engine::Component {
        explicit Dying(Journal& j) : journal(j) {}
        void OnDestroy() override { journal.push_back("destroy"); }
        Journal& journal;
    };
    // Destroy only asks for the removal. OnDestroy is expected after "render", although the
    // request is made before the frame begins.
    world.CreateObject("dying").AddComponent<Dying>(journal).GetSceneObject().Destroy();

    driver.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"input", "physics", "fixed", "update", "task", "late", "tween",
                                "render", "destroy", "end-of-frame"}));
    EXPECT_TRUE(next.IsDone());
    EXPECT_TRUE(end.IsDone());
}

TEST(FrameLoopTest, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    Engine::World world;
    world.GetTime().fixedDeltaTime = 0.02f;
    Engine::HeadlessDriver driver(world, 1.0f / 60.0f);
    int physicsSteps = 0;
    world.AddPhysicsStep([&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        ++physicsSteps;
    });
    driver.RunFrames(60);  // one second
    // 60 frames of 1/60 s make one second of game time, and 1 / 0.02 = 50 fixed steps. A frame is
    // shorter than a step, so some frames run none.
    EXPECT_EQ(physicsSteps, 50);

    world.GetTime().timeScale = 0.0f;
    const double gameTime = world.GetTime().time;
    const double realTime = world.GetTime().unscaledTime;
    driver.RunFrames(60);
    EXPECT_EQ(physicsSteps, 50);
    EXPECT_DOUBLE_EQ(world.GetTime().time, gameTime);
    EXPECT_FLOAT_EQ(world.GetTime().deltaTime, 0.0f);
    // Unscaled time goes on for the full second while game time stands still. The tolerance covers
    // the rounding of 60 added float deltas.
    EXPECT_NEAR(world.GetTime().unscaledTime, realTime + 1.0, 1e-5);

    world.GetTime().timeScale = 2.0f;
    driver.RunFrames(60);
    // At double speed the same 60 frames give 2 s of game time: 2 / 0.02 = 100 more steps on top
    // of the 50.
    EXPECT_EQ(physicsSteps, 150);
}

TEST(FrameLoopTest, TimeCountsFramesAndCapsLongFrames) {
    Engine::World world;
    world.GetTime().maximumDeltaTime = 0.1f;
    world.Step(0.5f);
    EXPECT_EQ(world.GetTime().frameCount, 1);
    EXPECT_FLOAT_EQ(world.GetTime().unscaledDeltaTime, 0.5f);
    // Only the game delta is cut to the maximum of 0.1. The unscaled delta and the real time keep
    // the whole 0.5 s.
    EXPECT_FLOAT_EQ(world.GetTime().deltaTime, 0.1f);
    EXPECT_NEAR(world.GetTime().realtimeSinceStartup, 0.5, 1e-9);
}

TEST(FrameLoopTest, RemovedStepHookNoLongerRuns) {
    Engine::World world;
    int calls = 0;
    const Engine::StepHookId id = world.AddRenderStep([&](float) { ++calls; });
    world.Step(0.016f);
    EXPECT_TRUE(world.RemoveStep(id));
    // The result tells whether the id was still registered, so a second removal gives false.
    EXPECT_FALSE(world.RemoveStep(id));
    world.Step(0.016f);
    EXPECT_EQ(calls, 1);
}

// Hooks change their own list while it is walked: a hook that removes itself and one that adds
// many (growing the list under the walk) keep their state; the added hooks first run on the
// next frame, a hook removed before its turn does not run, and one removed by itself is gone.
TEST(FrameLoopTest, StepHooksAddedAndRemovedDuringTheWalk) {
    Engine::World world;
    Journal journal;
    // Both ids are captured by reference, because each is assigned only after a hook that uses it
    // has been registered.
    Engine::StepHookId self = 0;
    Engine::StepHookId later = 0;
    const std::string name(64, 'a');  // too long for a function's own buffer: held on the heap
    self = world.AddRenderStep([&, name](float) {
        journal.push_back("self " + std::to_string(name.size()));
        world.RemoveStep(self);
    });
    world.AddRenderStep([&, name](float) {
        journal.push_back("adder " + std::to_string(name.size()));
        // True only in the first frame: the journal then holds "self" and "adder", 2 entries. In
        // the second frame the adder's own entry makes it 3, so nothing more is added.
        if (journal.size() < 3) {
            for (int i = 0; i < 32; ++i) {
                world.AddRenderStep([&journal, i](float) {
                    // Only one of the 32 hooks writes, which keeps the journal short while the
                    // list still grows.
                    if (i == 0) {
                        journal.push_back("added");
                    }
                });
            }
            EXPECT_TRUE(world.RemoveStep(later));
        }
    });
    later = world.AddRenderStep([&](float) { journal.push_back("later"); });
    world.Step(0.016f);
    world.Step(0.016f);
    // The first two entries come from the first frame. In the second the self-removing hook is
    // gone, the adder runs again and then the added hook follows.
    EXPECT_EQ(journal, (Journal{"self 64", "adder 64", "adder 64", "added"}));
    EXPECT_FALSE(world.RemoveStep(self));
    EXPECT_FALSE(world.RemoveStep(later));
}

TEST(FrameLoopTest, HeadlessDriverStopsOnQuitAndRunsUntilCondition) {
    Engine::World world;
    Engine::HeadlessDriver driver(world, 0.1f);
    EXPECT_TRUE(driver.RunUntil([&] { return world.GetTime().frameCount == 5; }, 10));
    EXPECT_EQ(world.GetTime().frameCount, 5);
    world.AddRenderStep([&](float) {
        if (world.GetTime().frameCount == 7) {
            world.RequestQuit();
        }
    });
    // The count stands at 5 here and the hook asks to quit in frame 7, so 2 of the 100 frames run.
    EXPECT_EQ(driver.RunFrames(100), 2);
}

}  // namespace
