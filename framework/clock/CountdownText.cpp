// CountdownText: the texts that timers show for a number of seconds left.
#include "framework/clock/CountdownText.h"

#include <fmt/format.h>

namespace Quarn::Framework {

namespace {

// The days hold every full day; the other fields hold what remains below the next larger unit.
struct Parts {
    std::int32_t days, hours, minutes, seconds;
};

// Remainders keep the sign of s, as the countdowns were always computed.
Parts Split(std::int32_t s) {
    // For 90061 seconds this gives 1 day, 1 hour, 1 minute and 1 second.
    return {s / 86400, (s % 86400) / 3600, (s % 3600) / 60, s % 60};
}

void ReplaceAll(std::string& text, std::string_view pair, std::int32_t value) {
    const std::string digits = fmt::format("{:02}", value);
    std::size_t at = 0;
    while ((at = text.find(pair, at)) != std::string::npos) {
        text.replace(at, pair.size(), digits);
        // Continues behind the inserted digits, so each pass moves forward and "ddd" becomes, for
        // one day, "01d".
        at += digits.size();
    }
}

}  // namespace

// Drops a second unit that is zero and cuts smaller ones without rounding: 90000 gives "1d 1h",
// but 89999 gives just "1d".
std::string CountdownText::WithUnit(std::int32_t s) {
    const Parts p = Split(s);
    if (s >= 86400) {
        return (s % 86400) >= 3600 ? fmt::format("{}d {}h", p.days, p.hours)
                                   : fmt::format("{}d", p.days);
    }
    if (s >= 3600) {
        return (s % 3600) >= 60 ? fmt::format("{}h {}m", p.hours, p.minutes)
                                : fmt::format("{}h", p.hours);
    }
    if (s >= 60) {
        return p.seconds >= 1 ? fmt::format("{}m {}s", p.minutes, p.seconds)
                              : fmt::format("{}m", p.minutes);
    }
    if (s >= 0) {
        return fmt::format("{}s", p.seconds);
    }
    return "0s";
}

std::string CountdownText::WithUnit(TimeSpan timeLeft) {
    return WithUnit(static_cast<std::int32_t>(timeLeft.TotalSeconds()));
}

// Larger parts appear only once reached: 3599 gives "59:59", 3600 gives "01:00:00" and 86400 gives
// "01:00:00:00".
std::string CountdownText::WithoutUnit(std::int32_t s) {
    const Parts p = Split(s);
    if (s >= 86400) {
        return fmt::format("{:02}:{:02}:{:02}:{:02}", p.days, p.hours, p.minutes, p.seconds);
    }
    if (s >= 3600) {
        return fmt::format("{:02}:{:02}:{:02}", p.hours, p.minutes, p.seconds);
    }
    return fmt::format("{:02}:{:02}", p.minutes, p.seconds);
}

// Parts missing from the format are not carried into smaller ones: 90000 with "hh:mm" gives
// "01:00", without the day.
std::string CountdownText::WithoutUnit(std::int32_t s, std::string_view format) {
    const Parts p = Split(s);
    std::string text(format);
    ReplaceAll(text, "dd", p.days);
    ReplaceAll(text, "hh", p.hours);
    ReplaceAll(text, "mm", p.minutes);
    ReplaceAll(text, "ss", p.seconds);
    return text;
}

}  // namespace Quarn::Framework
