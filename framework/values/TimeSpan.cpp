// TimeSpan: a signed duration in 100-nanosecond ticks.
#include "framework/values/TimeSpan.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace Quarn::Framework {

TimeSpan TimeSpan::FromUnits(double value, std::int64_t millisecondsPerUnit) {
    // Comparisons with NaN are false, so it would slip through the range check below and reach the
    // integer cast.
    if (std::isnan(value)) {
        throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
    }
    double millis = value * static_cast<double>(millisecondsPerUnit);
    // Adding half a millisecond toward the value's sign lets the truncating cast round halves away
    // from zero: 1.5 becomes 2.0 and gives 2, -1.5 gives -2.
    millis += value >= 0 ? 0.5 : -0.5;
    // The largest whole number of milliseconds whose tick count still fits 64 bits, so the
    // multiplication below cannot overflow. Infinities fail this check too.
    constexpr double kMaxMillis = 922337203685477.0;
    if (millis > kMaxMillis || millis < -kMaxMillis) {
        throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(static_cast<std::int64_t>(millis) * kTicksPerMillisecond);
}

TimeSpan TimeSpan::FromDays(double value) {
    return FromUnits(value, 86'400'000);
}
TimeSpan TimeSpan::FromHours(double value) {
    return FromUnits(value, 3'600'000);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return FromUnits(value, 60'000);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return FromUnits(value, 1'000);
}
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return FromUnits(value, 1);
}

std::string TimeSpan::ToString() const {
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // has no signed counterpart.
    std::uint64_t magnitude =
        ticks_ < 0 ? ~static_cast<std::uint64_t>(ticks_) + 1 : static_cast<std::uint64_t>(ticks_);
    std::uint64_t day = magnitude / kTicksPerDay;
    std::uint64_t rest = magnitude % kTicksPerDay;
    std::string out = ticks_ < 0 ? "-" : "";
    if (day != 0) {
        out += fmt::format("{}.", day);
    }
    // The remainder is under one day, so hours need no modulus. 93,784 seconds print as
    // "1.02:03:04".
    out += fmt::format("{:02}:{:02}:{:02}", rest / kTicksPerHour, rest / kTicksPerMinute % 60,
                       rest / kTicksPerSecond % 60);
    // What is left is in ticks, seven digits to the second, so half a second prints as ".5000000".
    std::uint64_t fraction = rest % kTicksPerSecond;
    if (fraction != 0) {
        out += fmt::format(".{:07}", fraction);
    }
    return out;
}

}  // namespace Quarn::Framework
