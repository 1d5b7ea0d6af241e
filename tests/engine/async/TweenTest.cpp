#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/TweenRunner.h"
#include "engine/async/Tweens.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"

namespace {

class TweenTest : public ::testing::Test {
public:  // the case tables' steps reach the world and the driver
    Engine::World world;
    Engine::HeadlessDriver driver{world, 0.1f};
    float value = 0.0f;

    // Moves the fixture's value from where it stands. Linear easing lets a test compute the value
    // from time alone: from 0 to 1 in 1 s, five frames give 0.5.
    Engine::Tween ValueTween(float to, float duration) {
        return Engine::Tweens::To([this] { return value; }, [this](float v) { value = v; }, to,
                                  duration)
            .SetEase(Engine::Ease::Linear);
    }
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Counts through the enum by number, which needs the values to run from 0 without gaps and
    // InOutBounce to be the last; a curve added after it would go unchecked.
    for (int i = 0; i <= static_cast<int>(Engine::Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Engine::Ease>(i);
        EXPECT_NEAR(Engine::Easing::Evaluate(ease, 0.0f), 0.0f, 1e-5f) << i;
        EXPECT_NEAR(Engine::Easing::Evaluate(ease, 1.0f), 1.0f, 1e-5f) << i;
    }
    // InQuad squares the time, 0.5 * 0.5 = 0.25; OutQuad is its mirror, 1 - 0.25 = 0.75.
    EXPECT_NEAR(Engine::Easing::Evaluate(Engine::Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(Engine::Easing::Evaluate(Engine::Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_LT(Engine::Easing::Evaluate(Engine::Ease::InBack, 0.2f), 0.0f);  // overshoots back
    EXPECT_EQ(Engine::Easing::FromName("outsine"), Engine::Ease::OutSine);
    EXPECT_FALSE(Engine::Easing::FromName("Sideways").has_value());
}

TEST_F(TweenTest, UnscaledTweenCompletesWhileGameTimeIsPaused) {
    world.GetTime().timeScale = 0.0f;
    int completed = 0;
    Engine::Tween unscaled = ValueTween(1.0f, 0.5f).SetUnscaled().OnComplete([&] { ++completed; });
    float scaledValue = 0.0f;
    Engine::Tween scaled =
        Engine::Tweens::Value(0.0f, 1.0f, 0.5f, [&](float v) { scaledValue = v; });
    // Three frames are 0.3 s of a 0.5 s tween, so 0.6. Three more pass its end by 0.1 s, and the
    // value must stop at the target instead of running past it.
    driver.RunFrames(3);
    EXPECT_NEAR(value, 0.6f, 1e-5f);
    driver.RunFrames(3);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(unscaled.IsActive());  // killed on completion
    EXPECT_TRUE(scaled.IsPlaying());
    EXPECT_LT(scaledValue, 0.01f);
}

TEST_F(TweenTest, PauseRestartKillAndLoops) {
    // With auto-kill off the tween stays active after it completes, which Restart() needs.
    Engine::Tween tween = ValueTween(1.0f, 1.0f).SetAutoKill(false);
    driver.RunFrames(5);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    tween.Pause();
    driver.RunFrames(5);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    tween.Play();
    // The pause left the tween at 0.5 s, so six frames take it to 1.1 s, one frame more than it
    // needs, to absorb rounding.
    driver.RunFrames(6);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_TRUE(tween.IsActive());
    tween.Restart();
    EXPECT_FLOAT_EQ(value, 0.0f);
    driver.RunFrames(2);
    EXPECT_NEAR(value, 0.2f, 1e-5f);
    int killed = 0;
    tween.OnKill([&] { ++killed; }).Kill(true);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(killed, 1);

    value = 0.0f;
    int steps = 0;
    // Three loops of 0.2 s run 0 to 1, back to 0 and to 1 again, so an odd count ends at 1. Seven
    // frames pass the total of 0.6 s. The handle is dropped at once; the runner plays on.
    ValueTween(1.0f, 0.2f).SetLoops(3, Engine::LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    driver.RunFrames(3);  // 0.3 s: the way back, half done
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    driver.RunFrames(4);
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, TransformTweensDieWithTheirObject) {
    Engine::SceneObject& object = world.CreateObject("mover");
    // Move() ties the tween to the transform's object without a SetTarget() call, so destroying
    // the object takes the tween out of the runner.
    Engine::Tween move = Engine::Tweens::Move(object.GetTransform(), glm::vec3(10, 0, 0), 1.0f);
    driver.RunFrames(2);
    EXPECT_GT(object.GetTransform().Position().x, 0.0f);
    object.Destroy();
    driver.RunFrames(2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(world.GetTweens().ActiveCount(), 0u);
}

// What a tween's callbacks were written for: a component of the target that they reach into.
class Fader : public Engine::Component {
public:
    // Written through a raw pointer that the callbacks capture, which doesn't keep the component
    // alive: a late callback would write to freed memory.
    int faded = 0;
};

// A tween bound to an object whose callbacks reach into it: once the object is gone none of
// them may run, whichever way the tween meets its end.
TEST_F(TweenTest, NoCallbackRunsOnceTheTargetIsDestroyed) {
    struct Ending {
        const char* name;
        void (*end)(Engine::Tween&, Engine::World&, Engine::HeadlessDriver&);
    };
    const Ending endings[] = {
        {"the next step",
         [](Engine::Tween&, Engine::World&, Engine::HeadlessDriver& d) { d.RunFrames(3); }},
        {"a kill", [](Engine::Tween& t, Engine::World&, Engine::HeadlessDriver&) { t.Kill(); }},
        {"a kill that completes",
         [](Engine::Tween& t, Engine::World&, Engine::HeadlessDriver&) { t.Kill(true); }},
        {"a completion",
         [](Engine::Tween& t, Engine::World&, Engine::HeadlessDriver&) { t.Complete(); }},
        {"a kill of every tween", [](Engine::Tween&, Engine::World& w,
                                     Engine::HeadlessDriver&) { w.GetTweens().KillAll(true); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        Engine::SceneObject& object = world.CreateObject("fading");
        Fader* fader = &object.AddComponent<Fader>();
        int calls = 0;
        // The tween itself writes to the fixture's value, so only the callbacks reach into the
        // object, and SetTarget() is what ties them to its life.
        Engine::Tween tween = ValueTween(1.0f, 1.0f).SetTarget(&object);
        tween.OnUpdate([fader, &calls] { ++fader->faded, ++calls; })
            .OnComplete([fader, &calls] { ++fader->faded, ++calls; })
            .OnKill([fader, &calls] { ++fader->faded, ++calls; });
        driver.RunFrames(1);
        ASSERT_EQ(calls, 1);
        object.Destroy();
        driver.RunFrames(1);  // the object is freed at the end of this frame
        // Counts afresh once the object is gone, so the total covers what the ending itself sets
        // off.
        calls = 0;
        ending.end(tween, world, driver);
        driver.RunFrames(1);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(world.GetTweens().ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, SequencePlaysItsPartsInOrderWithCallbacks) {
    std::vector<std::string> log;
    float other = 0.0f;
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    // Append puts the first tween at 0 to 0.2 s, and Join starts the second along with it, at 0 to
    // 0.4 s. The interval follows the longer of the two and ends at 0.5 s, which is both the
    // duration and the time of the last callback. The sequence's own completion comes after that
    // callback, though both fall in one frame.
    sequence.AppendCallback([&] { log.push_back("start"); })
        .Append(ValueTween(1.0f, 0.2f).OnComplete([&] { log.push_back("first"); }))
        .Join(Engine::Tweens::Value(0.0f, 5.0f, 0.4f, [&](float v) { other = v; }))
        .AppendInterval(0.1f)
        .AppendCallback([&] { log.push_back("end"); });
    sequence.OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.5f);
    driver.RunFrames(1);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    driver.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "first"}));
    EXPECT_FLOAT_EQ(value, 1.0f);
    driver.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "first", "end", "done"}));
    EXPECT_FLOAT_EQ(other, 5.0f);
    EXPECT_EQ(world.GetTweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayedCallsFollowTheirClock) {
    world.GetTime().timeScale = 0.0f;
    int scaledCalls = 0;
    int unscaledCalls = 0;
    Engine::Tweens::DelayedCall(0.3f, [&] { ++scaledCalls; });
    Engine::Tweens::DelayedCall(
        0.3f, [&] { ++unscaledCalls; }, Engine::TimeMode::Unscaled);
    // Five frames pass 0.3 s on the unscaled clock while the scaled one stands still. The second
    // run also shows that the unscaled call isn't repeated.
    driver.RunFrames(5);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(unscaledCalls, 1);
    world.GetTime().timeScale = 1.0f;
    driver.RunFrames(5);
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_EQ(unscaledCalls, 1);
}

// Takes a copy of the handle, which refers to the same tween, so a kill through the caller's
// handle ends this wait; it arrives as OperationCancelled.
Engine::Task<std::string> AwaitTween(Engine::Tween tween) {
    try {
        co_await tween.AwaitCompletion();
    } catch (const Engine::OperationCancelled&) {
        co_return "killed";
    }
    co_return "completed";
}

TEST_F(TweenTest, AwaitingATweenReportsCompletionOrKill) {
    auto completes = AwaitTween(ValueTween(1.0f, 0.2f));
    Engine::Tween doomed = ValueTween(1.0f, 1.0f);
    auto killed = AwaitTween(doomed);
    // The first tween ends at 0.2 s and is then killed by auto-kill, yet its awaiter must be told
    // that it completed. The second is killed at 0.3 s of its 1 s, and the frames after that let
    // its awaiter resume.
    driver.RunFrames(3);
    doomed.Kill();
    driver.RunFrames(2);
    EXPECT_EQ(completes.Result(), "completed");
    EXPECT_EQ(killed.Result(), "killed");
}

Engine::Task<std::string> AwaitTweenQuietly(Engine::Tween tween, Engine::CancellationToken token) {
    auto turn = tween.AwaitCompletionQuietly(token);
    auto ended = turn.Quietly();
    co_return co_await ended ? "completed" : "stopped";
}

TEST_F(TweenTest, AwaitingATweenQuietlyTellsItsKillOrCancellationWithoutAThrowAndKillsItOnCancel) {
    Engine::CancellationSource cancel;
    auto completes = AwaitTweenQuietly(ValueTween(1.0f, 0.2f), {});
    Engine::Tween doomed = ValueTween(1.0f, 1.0f);
    auto killed = AwaitTweenQuietly(doomed, {});
    Engine::Tween given = ValueTween(1.0f, 1.0f);
    int givenKills = 0;
    given.OnKill([&] { ++givenKills; });
    auto givenUp = AwaitTweenQuietly(given, cancel.Token());
    driver.RunFrames(3);
    doomed.Kill();
    cancel.Cancel();
    driver.RunFrames(2);
    EXPECT_EQ(completes.Result(), "completed");
    EXPECT_EQ(killed.Result(), "stopped");
    EXPECT_EQ(givenUp.Result(), "stopped");
    EXPECT_FALSE(given.IsActive());  // the cancelled wait took its tween with it, once
    EXPECT_EQ(givenKills, 1);
}

TEST_F(TweenTest, PathGoesThroughItsPointsAtConstantSpeed) {
    Engine::Transform& t = world.CreateObject("walker").GetTransform();
    // The path starts where the object stands, at the origin, so its two legs of length 1 take
    // half a second each: after five frames the object is at the corner (1, 0, 0).
    Engine::Tweens::Path(t, {glm::vec3(1, 0, 0), glm::vec3(1, 1, 0)}, 1.0f);
    driver.RunFrames(5);
    EXPECT_NEAR(t.Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t.Position().y, 0.0f, 1e-4f);
    driver.RunFrames(5);
    EXPECT_NEAR(t.Position().y, 1.0f, 1e-4f);
}

// Each position is rendered once on a fresh one-loop tween: inside the loop it sets the value
// its curve gives position / duration, from the end on it sets the end value and completes.
TEST_F(TweenTest, ARenderOfAOneLoopTweenSetsItsValueTimeAndEndWhereverItFalls) {
    const Engine::Ease eases[] = {Engine::Ease::Linear, Engine::Ease::InQuad, Engine::Ease::OutQuad,
                                  Engine::Ease::InOutQuad, Engine::Ease::OutBack};
    for (const float duration : {0.3f, 0.5f}) {
        std::vector<float> positions = {-1.0f,
                                        -0.0f,
                                        0.0f,
                                        1e-30f,
                                        0.5f * duration,
                                        std::nextafter(0.5f * duration, 0.0f),
                                        std::nextafter(duration, 0.0f),
                                        duration,
                                        std::nextafter(duration, 1.0f),
                                        2.0f};
        for (int k = 1; k < 60; ++k) {
            positions.push_back(duration * static_cast<float>(k) / 60.0f);
        }
        for (const Engine::Ease ease : eases) {
            for (const float position : positions) {
                SCOPED_TRACE(::testing::Message() << duration << " s, ease "
                                                  << static_cast<int>(ease) << ", at " << position);
                std::vector<float> seen;
                int updates = 0;
                int loopsDone = 0;
                int completes = 0;
                Engine::Tween tween =
                    Engine::Tweens::Value(2.0f, 5.0f, duration, [&](float v) { seen.push_back(v); })
                        .SetEase(ease)
                        .SetAutoKill(false)
                        .OnUpdate([&] { ++updates; })
                        .OnStepComplete([&] { ++loopsDone; })
                        .OnComplete([&] { ++completes; });
                tween.Goto(position);
                const bool end = position >= duration;
                const float at = end ? duration : (position < 0.0f ? 0.0f : position);
                const float eased = Engine::Easing::Evaluate(ease, end ? 1.0f : at / duration);
                ASSERT_EQ(seen.size(), 1u);
                EXPECT_EQ(seen[0], 2.0f + (5.0f - 2.0f) * (0.0f + eased));
                EXPECT_EQ(tween.Elapsed(), at);
                EXPECT_EQ(updates, 1);
                EXPECT_EQ(tween.IsComplete(), end);
                EXPECT_EQ(loopsDone, end ? 1 : 0);
                EXPECT_EQ(tween.CompletedLoops(), end ? 1 : 0);
                EXPECT_EQ(completes, end ? 1 : 0);
                tween.Kill();
            }
        }
    }
}

// The curve through the points (the start among them), segment by segment as Catmull-Rom
// gives it, at many places along each path.
TEST_F(TweenTest, ASmoothPathIsOnItsCatmullRomCurveAtEveryPlace) {
    const std::vector<std::vector<glm::vec3>> paths = {
        {glm::vec3(3, -1, 2)},
        {glm::vec3(1, 2, 0), glm::vec3(4, 0.5f, -2)},
        {glm::vec3(0.3f, 1, 0), glm::vec3(-2, 1.7f, 5), glm::vec3(6, -3, 0.25f),
         glm::vec3(6, -3, 0.25f), glm::vec3(-1, 0, 9)},
    };
    int pathIndex = 0;
    for (const std::vector<glm::vec3>& waypoints : paths) {
        SCOPED_TRACE(pathIndex++);
        Engine::Transform& walker = world.CreateObject("walker").GetTransform();
        walker.SetPosition(glm::vec3(0.5f, -0.25f, 1.5f));
        std::vector<glm::vec3> points{walker.Position()};
        points.insert(points.end(), waypoints.begin(), waypoints.end());
        Engine::Tween path =
            Engine::Tweens::Path(walker, waypoints, 1.0f, Engine::PathMode::CatmullRom)
                .SetAutoKill(false);
        for (int k = 0; k <= 70; ++k) {
            const float place = static_cast<float>(k) / 70.0f;
            SCOPED_TRACE(place);
            path.Goto(place);
            const size_t segments = points.size() - 1;
            const float u = place * static_cast<float>(segments);
            const size_t i = std::min(static_cast<size_t>(u), segments - 1);
            const float s = u - static_cast<float>(i);
            const glm::vec3& p0 = points[i == 0 ? 0 : i - 1];
            const glm::vec3& p1 = points[i];
            const glm::vec3& p2 = points[i + 1];
            const glm::vec3& p3 = points[std::min(i + 2, points.size() - 1)];
            const glm::vec3 expected = 0.5f * ((2.0f * p1) + (-p0 + p2) * s +
                                               (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (s * s) +
                                               (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * (s * s * s));
            ASSERT_EQ(walker.Position(), expected);
        }
        path.Kill();
    }
}

struct KillTargetCase {
    const char* name;
    bool complete;
};

TEST(TweenKillTest, KillTargetKillsExactlyTheTargetsTweens) {
    for (const KillTargetCase& test :
         {KillTargetCase{"stop where they are", false}, KillTargetCase{"jump to the end", true}}) {
        SCOPED_TRACE(test.name);
        Engine::World world;
        Engine::HeadlessDriver driver{world, 0.1f};
        Engine::SceneObject& a = world.CreateObject("a");
        Engine::SceneObject& child = world.CreateObject("child", &a);
        Engine::SceneObject& b = world.CreateObject("b");
        float aValue = 0.0f;
        float loose = 0.0f;
        int aKills = 0;
        int aCompletes = 0;
        Engine::Tween aMove = Engine::Tweens::Move(a.GetTransform(), glm::vec3(10, 0, 0), 1.0f)
                                  .SetEase(Engine::Ease::Linear)
                                  .OnKill([&] { ++aKills; })
                                  .OnComplete([&] { ++aCompletes; });
        Engine::Tween aValueTween = Engine::Tweens::Value(
                                        0.0f, 4.0f, 1.0f, [&](float v) { aValue = v; }, &a)
                                        .SetEase(Engine::Ease::Linear);
        Engine::Tween born;
        aValueTween.OnKill([&] {
            ++aKills;
            // Made while the target's tweens are being killed: it is not one of them.
            born = Engine::Tweens::Value(0.0f, 1.0f, 0.5f, [](float) {}).SetTarget(&a);
        });
        // Targets the child itself, so killing the tweens of its parent must leave it running.
        Engine::Tween childMove =
            Engine::Tweens::Move(child.GetTransform(), glm::vec3(0, 5, 0), 1.0f);
        Engine::Tween bMove = Engine::Tweens::Move(b.GetTransform(), glm::vec3(0, 0, 3), 1.0f);
        Engine::Tween untargeted =
            Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { loose = v; });
        driver.RunFrames(2);

        EXPECT_EQ(world.GetTweens().KillTarget(&a, test.complete), 2);
        EXPECT_EQ(aKills, 2);
        EXPECT_EQ(aCompletes, test.complete ? 1 : 0);
        EXPECT_FALSE(aMove.IsActive());
        EXPECT_FALSE(aValueTween.IsActive());
        // Two frames of a linear 1 s tween are a fifth of the way: 2 of 10, and 0.8 of 4. With
        // complete set, both jump to their end values instead.
        EXPECT_NEAR(a.GetTransform().Position().x, test.complete ? 10.0f : 2.0f, 1e-4f);
        EXPECT_NEAR(aValue, test.complete ? 4.0f : 0.8f, 1e-4f);
        EXPECT_TRUE(born.IsPlaying());
        EXPECT_TRUE(childMove.IsPlaying());
        EXPECT_TRUE(bMove.IsPlaying());
        EXPECT_TRUE(untargeted.IsPlaying());
        // Left are born, childMove, bMove and untargeted. The last has no target, but asking for a
        // null target must not match it, so that call kills none.
        EXPECT_EQ(world.GetTweens().ActiveCount(), 4u);
        EXPECT_EQ(world.GetTweens().KillTarget(nullptr), 0);
        EXPECT_EQ(world.GetTweens().KillTarget(&a), 1);  // the one born meanwhile

        driver.RunFrames(9);
        EXPECT_FLOAT_EQ(child.GetTransform().LocalPosition().y, 5.0f);
        EXPECT_FLOAT_EQ(b.GetTransform().Position().z, 3.0f);
        EXPECT_FLOAT_EQ(loose, 1.0f);
        EXPECT_EQ(world.GetTweens().ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, KillAllFromATweensCallbackStopsTheRestOfTheStep) {
    int later = 0;
    // Stepped first, this one completes at 0.1 s, and its callback empties the runner while the
    // others still wait for their turn in the same step. Even the call due at 0.05 s must not run.
    ValueTween(1.0f, 0.1f).OnComplete([this] { world.GetTweens().KillAll(); });
    Engine::Tween second = Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) { ++later; });
    Engine::Tween third = Engine::Tweens::DelayedCall(0.5f, [&] { ++later; });
    Engine::Tweens::DelayedCall(0.05f, [&] { ++later; });  // no handle: only the runner holds it
    driver.RunFrames(1);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(second.IsActive());
    EXPECT_FALSE(third.IsActive());
    EXPECT_EQ(world.GetTweens().ActiveCount(), 0u);
    // The runner goes on as usual afterwards.
    Engine::Tween fresh = ValueTween(2.0f, 0.2f);
    driver.RunFrames(2);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_FALSE(fresh.IsActive());
}

TEST_F(TweenTest, TweensMadeDuringAStepStartAtTheNextOneWhileTheStepGoesOn) {
    // Sized once and not resized, because the tweens made below keep references to its elements.
    std::vector<float> made(40, 0.0f);
    int updates = 0;
    // The callback captures both handles by reference before they are assigned; by the time a step
    // runs it, they refer to their tweens.
    Engine::Tween first;
    Engine::Tween later;
    // Its callback grows the runner's list far past its capacity and kills this tween and a
    // later one, while the step is still walking that list.
    first = Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) {
        ++updates;
        for (float& slot : made) {
            Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&slot](float v) {
                slot = v;
            }).SetEase(Engine::Ease::Linear);
        }
        // The tween kills itself from inside its own callback, so that callback has to stay alive
        // until it returns.
        first.Kill();
        later.Kill();
    });
    float after = 0.0f;
    later = Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&after](float v) { after = v; });
    driver.RunFrames(1);
    EXPECT_EQ(updates, 1);
    EXPECT_FLOAT_EQ(after, 0.0f) << "killed in the step before its turn came";
    for (float v : made) {
        EXPECT_FLOAT_EQ(v, 0.0f) << "made during the step: not stepped in it";
    }
    EXPECT_EQ(world.GetTweens().ActiveCount(), made.size());
    driver.RunFrames(1);
    for (float v : made) {
        EXPECT_NEAR(v, 0.1f, 1e-6f);
    }
    EXPECT_EQ(updates, 1);
}

// A paused or finished tween is passed over by the step only when its own turn comes: an
// earlier tween's callback in the same step may play, pause or restart it first.
struct TurnCase {
    const char* name;
    void (*before)(Engine::Tween&);  // before the step
    void (*during)(Engine::Tween&);  // from an earlier tween's update in the step
    float expected;                  // the later tween's last value after the step (-1: none)
};

TEST_F(TweenTest, APausedOrFinishedTweenIsJudgedWhenItsTurnComes) {
    const auto none = [](Engine::Tween&) {};
    const TurnCase cases[] = {
        {"paused", [](Engine::Tween& t) { t.Pause(); }, none, -1.0f},
        {"played by an earlier tween", [](Engine::Tween& t) { t.Pause(); },
         [](Engine::Tween& t) { t.Play(); }, 0.1f},
        {"paused by an earlier tween", none, [](Engine::Tween& t) { t.Pause(); }, -1.0f},
        {"finished and kept", [](Engine::Tween& t) { t.Complete(); }, none, 1.0f},
        {"finished, restarted by an earlier tween", [](Engine::Tween& t) { t.Complete(); },
         [](Engine::Tween& t) { t.Restart(); }, 0.1f},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.GetTweens().KillAll();
        driver.RunFrames(1);
        float seen = -1.0f;
        int updates = 0;
        Engine::Tween later;
        bool acted = false;
        Engine::Tween earlier = Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) {
            if (!acted) {
                acted = true;
                c.during(later);
            }
        });
        later = Engine::Tweens::Value(0.0f, 1.0f, 1.0f,
                                      [&](float v) {
                                          seen = v;
                                          ++updates;
                                      })
                    .SetEase(Engine::Ease::Linear)
                    .SetAutoKill(false);
        c.before(later);
        const int updatesBefore = updates;
        driver.RunFrames(1);
        EXPECT_TRUE(acted);
        EXPECT_NEAR(seen, c.expected, 1e-6f);
        if (c.expected == 1.0f) {
            EXPECT_EQ(updates, updatesBefore) << "a finished tween is not rendered again";
        }
        EXPECT_TRUE(later.IsActive());
    }
}

// The ways a tween leaves its runner; in each, only the runner holds it afterwards, and what its
// callbacks captured must go at the end of the step that ended it (or at once between steps).
using Victim = std::optional<Engine::Tween>;
using Order = std::vector<std::string>;
struct LeaveCase {
    const char* name;
    // Makes the tweens that step before the victim (their callbacks may reach it).
    void (*before)(Victim& victim, Order& order);
    // Then, once the victim and a tween after it are made: more tweens, or acts on the victim.
    void (*after)(TweenTest& test, Victim& victim, Order& order);
    Order order;  // the callbacks seen in the step
};

void KillIt(Victim& victim) {
    if (victim) {
        victim->Kill();
        victim.reset();
    }
}

TEST_F(TweenTest, ATweenKilledOrCompletedInAStepIsLetGoAtItsEndAndTheOthersStepInOrder) {
    const auto nothingBefore = [](Victim&, Order&) {};
    const LeaveCase cases[] = {
        {"killed by an earlier tween's update, before its turn",
         [](Victim& victim, Order& order) {
             Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&victim, &order](float) {
                 order.push_back("earlier");
                 KillIt(victim);
             });
         },
         [](TweenTest&, Victim&, Order&) {}, Order{"earlier", "victim killed", "after"}},
        {"killed by a later tween's update, after its turn", nothingBefore,
         [](TweenTest&, Victim& victim, Order& order) {
             victim->OnUpdate([&order] { order.push_back("victim"); });
             Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&victim, &order](float) {
                 order.push_back("killer");
                 KillIt(victim);
             });
         },
         Order{"victim", "after", "killer", "victim killed"}},
        {"completed by an earlier tween's update",
         [](Victim& victim, Order& order) {
             Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&victim, &order](float) {
                 order.push_back("earlier");
                 if (victim) {
                     victim->Complete();
                     victim.reset();
                 }
             });
         },
         [](TweenTest&, Victim& victim, Order& order) {
             victim->OnComplete([&order] { order.push_back("victim completed"); });
         },
         Order{"earlier", "victim completed", "victim killed", "after"}},
        {"completing at its own turn", nothingBefore,
         [](TweenTest&, Victim& victim, Order& order) {
             victim->OnComplete([&order] { order.push_back("victim completed"); });
             victim->Goto(0.95f, true);
             victim.reset();
         },
         Order{"victim completed", "victim killed", "after"}},
        {"killed between steps", nothingBefore,
         [](TweenTest&, Victim& victim, Order&) { KillIt(victim); },
         Order{"victim killed", "after"}},
        {"killed, swept, then handed to the runner again", nothingBefore,
         [](TweenTest& test, Victim& victim, Order& order) {
             const std::shared_ptr<Engine::detail::TweenCore> core = victim->Core();
             KillIt(victim);
             test.driver.RunFrames(1);
             order.clear();
             test.world.GetTweens().Add(core);
         },
         Order{}},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.GetTweens().KillAll();
        driver.RunFrames(1);
        Order order;
        Victim victim;
        c.before(victim, order);
        auto captured = std::make_shared<int>(0);
        const std::weak_ptr<int> watch = captured;
        victim = Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [captured](float) {}).OnKill([&order] {
            order.push_back("victim killed");
        });
        captured.reset();
        bool stepped = false;
        Engine::Tween later = Engine::Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) {
            if (!stepped) {
                stepped = true;
                order.push_back("after");
            }
        });
        c.after(*this, victim, order);
        driver.RunFrames(1);
        EXPECT_EQ(order, c.order);
        EXPECT_TRUE(watch.expired()) << "the runner let it go at the end of the step";
        EXPECT_TRUE(later.IsActive());
    }
}

}  // namespace
