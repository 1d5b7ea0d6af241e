// FrameLoop: steps the headless frame loop until a condition holds, letting worker threads run.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/HeadlessDriver.h"

namespace Engine::Testing {

/// Steps one fixed frame at a time until condition holds. Work done on worker threads (file
/// reads) takes real time, so between frames it gives them a millisecond; it gives up, false,
/// after ten seconds of real time.
inline bool StepUntil(HeadlessDriver& driver, const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        driver.RunFrames(1);
        if (!condition()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

}  // namespace Engine::Testing
