// TimeService: the HTTP time service's reply, "/api/Time/current/zone?timeZone=UTC".
#include "tools/server/TimeService.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

namespace Quarn::Tools {

// Turns a clock instant into the JSON time record and interprets the zone and mode names that go
// with it. Reply splits the instant into a calendar day and a time of day, both in UTC without any
// time zone lookup, and writes the record's fields from those parts. The functions share no state
// and can be called in any order.
std::string TimeService::Reply(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    const auto micros = time_point_cast<microseconds>(now);
    // floor rounds towards the past, so an instant before 1970 still gets the right day and a time
    // of day that is not negative.
    const auto day = floor<days>(micros);
    const year_month_day date{day};
    const hh_mm_ss clock{micros - day};
    const weekday weekDay{day};
    static constexpr std::array<const char*, 7> kDays = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

    const int yearValue = static_cast<int>(date.year());
    const unsigned monthValue = static_cast<unsigned>(date.month());
    const unsigned dayValue = static_cast<unsigned>(date.day());
    const auto hours = clock.hours().count();
    const auto minutes = clock.minutes().count();
    const auto seconds = clock.seconds().count();
    const auto fraction = clock.subseconds().count();  // microseconds

    // The ordered variant keeps the fields in the order they are assigned here; the plain json
    // type would sort them by name.
    nlohmann::ordered_json reply;
    reply["year"] = yearValue;
    reply["month"] = monthValue;
    reply["day"] = dayValue;
    reply["hour"] = hours;
    reply["minute"] = minutes;
    reply["seconds"] = seconds;
    // A fraction of 45678 microseconds gives 45 milliseconds here, and ".0456780" in dateTime
    // after the multiplication by 10 and padding to seven digits.
    reply["milliSeconds"] = fraction / 1000;
    // Seven fraction digits (100 ns units), as the public time services write them.
    reply["dateTime"] = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}", yearValue,
                                    monthValue, dayValue, hours, minutes, seconds, fraction * 10);
    reply["date"] = fmt::format("{:02}/{:02}/{:04}", monthValue, dayValue, yearValue);
    reply["time"] = fmt::format("{:02}:{:02}", hours, minutes);
    reply["timeZone"] = "UTC";
    // c_encoding counts from 0 for Sunday to 6 for Saturday, which is the order of kDays.
    reply["dayOfWeek"] = kDays[weekDay.c_encoding()];
    reply["dstActive"] = false;
    return reply.dump();
}

bool TimeService::IsUtc(const std::string& zone) {
    std::string lower(zone);
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "utc";
}

// Names match exactly, including case, and mode is left untouched when the name is unknown.
bool TimeService::ParseMode(const std::string& name, TimeServiceMode& mode) {
    if (name == "normal") {
        mode = TimeServiceMode::Normal;
    } else if (name == "error") {
        mode = TimeServiceMode::Error;
    } else if (name == "malformed") {
        mode = TimeServiceMode::Malformed;
    } else {
        return false;
    }
    return true;
}

}  // namespace Quarn::Tools
