// ServerClock: the one "now" of the stand-in server, which tests can freeze or shift.
#include "tools/server/ServerClock.h"

namespace Quarn::Tools {
namespace {

// Time is kept as whole microseconds in two atomics: an offset added to the system clock, and a
// frozen instant that overrides it unless it holds kNotFrozen. The millisecond and second readings
// both derive from Now, so they follow a freeze or shift alike.
std::int64_t SystemMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// C++ division rounds towards zero, which is wrong before the epoch: -1500 / 1000 gives -1, and
// the remainder check lowers it to -2.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) {
        --quotient;
    }
    return quotient;
}

}  // namespace

ServerClock::TimePoint ServerClock::Now() const {
    // Loaded once, so the test and the value used agree even if another thread unfreezes in
    // between.
    const std::int64_t frozen = frozenMicros_.load();
    const std::int64_t micros =
        frozen != kNotFrozen ? frozen : SystemMicros() + offsetMicros_.load();
    return TimePoint(
        std::chrono::duration_cast<TimePoint::duration>(std::chrono::microseconds(micros)));
}

std::int64_t ServerClock::NowUnixMillis() const {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(Now().time_since_epoch()).count();
    return FloorDiv(micros, 1000);
}

std::int64_t ServerClock::NowUnixSeconds() const {
    return FloorDiv(NowUnixMillis(), 1000);
}

void ServerClock::SetOffset(std::chrono::microseconds offset) {
    offsetMicros_.store(offset.count());
}

void ServerClock::Freeze(TimePoint at) {
    frozenMicros_.store(
        std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count());
}

void ServerClock::Advance(std::chrono::microseconds step) {
    std::int64_t frozen = frozenMicros_.load();
    while (frozen != kNotFrozen) {
        // A failed exchange reloads frozen, so a concurrent Unfreeze ends the loop and the step
        // goes to the offset instead.
        if (frozenMicros_.compare_exchange_weak(frozen, frozen + step.count())) {
            return;
        }
    }
    offsetMicros_.fetch_add(step.count());
}

void ServerClock::Unfreeze() {
    const std::int64_t frozen = frozenMicros_.exchange(kNotFrozen);
    if (frozen != kNotFrozen) {
        // Frozen at 5,000,000 with the system at 8,000,000, the offset becomes -3,000,000 and time
        // continues from the frozen instant.
        offsetMicros_.store(frozen - SystemMicros());
    }
}

}  // namespace Quarn::Tools
