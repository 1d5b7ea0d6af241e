/*
 * Advances a World on the calling thread until a frame count, a condition or a span of time is
 * reached, or a quit is requested. The run methods share StepOnce, which waits for awaited work
 * and releases held results before the step whenever a headless patience is set.
 */
#include "engine/core/HeadlessDriver.h"

#include "engine/async/AwaitedWork.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

// One frame; in a headless game, only once the results the frames before asked for are in.
void StepOnce(World& world, float delta) {
    if (const auto patience = AwaitedWork::HeadlessPatience()) {
        AwaitedWork::WaitForAll(*patience);
        AwaitedWork::ReleaseHeld();
    }
    world.Step(delta);
}

}  // namespace

HeadlessDriver::HeadlessDriver(World& world, float delta) : world_(world), delta_(delta) {}

int64_t HeadlessDriver::RunFrames(int64_t frames) {
    int64_t ran = 0;
    while (ran < frames && !world_.QuitRequested()) {
        StepOnce(world_, delta_);
        ++ran;
    }
    return ran;
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& condition, int64_t maxFrames) {
    for (int64_t i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        if (world_.QuitRequested()) {
            return false;
        }
        StepOnce(world_, delta_);
    }
    // The last frame may have made the condition true, so it is tested once more; with maxFrames 0
    // this is the only test.
    return condition();
}

int64_t HeadlessDriver::RunSeconds(double seconds) {
    // The small margin keeps rounding in the accumulated time from costing an extra frame.
    const double end = world_.GetTime().unscaledTime + seconds - 1e-9;
    int64_t ran = 0;
    while (world_.GetTime().unscaledTime < end && !world_.QuitRequested()) {
        StepOnce(world_, delta_);
        ++ran;
    }
    return ran;
}

}  // namespace Engine
