/*
 * Steps a world in a loop with steady-clock deltas, sleeping off what is left of each frame's time
 * budget.
 */
#include "engine/core/WallClockDriver.h"

#include <chrono>
#include <thread>

#include "engine/core/World.h"

namespace Engine {

WallClockDriver::WallClockDriver(World& world) : world_(world) {}

int64_t WallClockDriver::Run(int64_t maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int64_t frames = 0;
    while (!world_.QuitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        const auto frameStart = Clock::now();
        const float delta = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        // The first frame gets 0, as no earlier frame exists to measure from.
        world_.Step(frames == 0 ? 0.0f : delta);
        ++frames;
        const int fps = world_.TargetFrameRate();
        if (fps > 0) {
            const auto budget = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / fps));
            // Counted from the frame's start, so work is included: at 50 fps a 5 ms step sleeps 15
            // ms. A late frame skips the sleep and passes on no debt.
            const auto wake = frameStart + budget;
            if (Clock::now() < wake) {
                std::this_thread::sleep_until(wake);
            }
        }
    }
    world_.SendApplicationQuit();
    return frames;
}

}  // namespace Engine
