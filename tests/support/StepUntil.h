// StepUntil: the fixed frame loop stepped until a condition holds, for work that finishes on
// worker threads (network replies, file reads).
#pragma once

#include <chrono>
#include <functional>

namespace Quarn::Testing {

/// Steps driver one fixed frame at a time until condition holds; false when it still does not
/// after limit of real time. Worker threads take real time, so the bound is the wall clock,
/// never a sleep: the frames themselves stay fixed-step.
template <class Driver>
bool StepUntil(Driver& driver, const std::function<bool()>& condition,
               std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        driver.RunFrames(1);
    }
    return true;
}

}  // namespace Quarn::Testing
