// DateTimeExtensions: the Unix timestamp of a date-time, as the game stores and signs it.
#include "framework/clock/DateTimeExtensions.h"

namespace Quarn::Framework {

std::int32_t DateTimeExtensions::ToUnixTimestamp(const DateTime& time) {
    // Integer division truncates toward zero, which is the rounding the timestamps always had.
    const std::int64_t seconds =
        (time.Ticks() - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds));
}

}  // namespace Quarn::Framework
