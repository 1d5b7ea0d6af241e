// TimeService: the HTTP time service's reply, "/api/Time/current/zone?timeZone=UTC".
#pragma once

#include <atomic>
#include <chrono>
#include <string>

namespace Quarn::Tools {

/// How the time service answers; the non-normal modes let tests drive the game's fallbacks.
enum class TimeServiceMode {
    Normal,     ///< 200 with the time record
    Error,      ///< 503 with a short JSON error
    Malformed,  ///< 200 with a body that is not the time record
};

/// Builds the time record the game reads: a JSON object with year, month, day, hour, minute,
/// seconds, milliSeconds, dateTime ("YYYY-MM-DDTHH:MM:SS.fffffff", no zone designator, UTC),
/// date ("MM/DD/YYYY"), time ("HH:MM"), timeZone, dayOfWeek (English name) and dstActive.
class TimeService {
public:
    /// The reply body for the instant now, in UTC.
    static std::string Reply(std::chrono::system_clock::time_point now);
    /// Whether a timeZone query value names UTC (the only zone served), ignoring case.
    static bool IsUtc(const std::string& zone);
    /// Parses a mode name ("normal", "error", "malformed"); false when unknown.
    static bool ParseMode(const std::string& name, TimeServiceMode& mode);
};

}  // namespace Quarn::Tools
