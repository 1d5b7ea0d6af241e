// ServerClock: the one "now" of the stand-in server, which tests can freeze or shift.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

namespace Quarn::Tools {

/// The server's wall clock in UTC: the system clock plus an offset, or a frozen instant. Every
/// time the server answers or compares (NTP replies, the time service, transfer-code expiry,
/// signature freshness) comes from here, so a test can move time without sleeping and a script
/// can run the server ahead of the device's clock. Safe to read and change from any thread.
class ServerClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// The current server time.
    TimePoint Now() const;
    /// The current server time in whole milliseconds since the Unix epoch.
    std::int64_t NowUnixMillis() const;
    /// The current server time in whole seconds since the Unix epoch (rounded down).
    std::int64_t NowUnixSeconds() const;

    /// Runs the clock at the system clock plus offset (the offset may be negative).
    void SetOffset(std::chrono::microseconds offset);
    /// Stops the clock at the given instant until Unfreeze or another Freeze.
    void Freeze(TimePoint at);
    /// Moves the clock forward (or back, for a negative step), frozen or not.
    void Advance(std::chrono::microseconds step);
    /// Lets a frozen clock run again from the instant it showed, as an offset.
    void Unfreeze();

private:
    static constexpr std::int64_t kNotFrozen = std::numeric_limits<std::int64_t>::min();

    std::atomic<std::int64_t> offsetMicros_{0};
    std::atomic<std::int64_t> frozenMicros_{kNotFrozen};
};

}  // namespace Quarn::Tools
