// DateTimeExtensions: the Unix timestamp of a date-time, as the game stores and signs it.
#pragma once

#include <cstdint>

#include "framework/values/DateTime.h"

namespace Quarn::Framework {

/// Extensions of date-times used by the game clock.
class DateTimeExtensions {
public:
    /// Whole seconds from 1970-01-01 00:00:00 to the time's calendar value taken as UTC (its
    /// kind is not looked at), the fraction cut toward zero, in a signed 32-bit integer (times
    /// after 2038-01-19 03:14:07 wrap, which the game never meets).
    static std::int32_t ToUnixTimestamp(const DateTime& time);
};

}  // namespace Quarn::Framework
