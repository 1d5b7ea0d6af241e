// Countdown texts of the game clock's timers.
#include <gtest/gtest.h>

#include "framework/clock/CountdownText.h"

namespace Quarn::Framework {
namespace {

// Checks the two styles of countdown text, one with unit letters and one like a clock, including
// custom formats for the latter.
constexpr std::int32_t kDay = 86400;
constexpr std::int32_t kHour = 3600;

TEST(CountdownTextTest, WithUnitShowsTheTwoLargestUnits) {
    // 90061 seconds are 1d 1h 1m 1s, cut to two units. The second unit is dropped when it is zero,
    // not replaced by a smaller one: a day plus 3599 seconds gives "1d".
    const std::pair<std::int32_t, const char*> cases[] = {
        {kDay + kHour + 61, "1d 1h"},
        {kDay + 3599, "1d"},
        {3660, "1h 1m"},
        {3659, "1h"},
        {3 * kHour + 59, "3h"},
        {61, "1m 1s"},
        {120, "2m"},
        {59, "59s"},
        {0, "0s"},
        {-5, "0s"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(CountdownText::WithUnit(seconds), text) << seconds;
    }
}

TEST(CountdownTextTest, SpansAreCutTowardZero) {
    EXPECT_EQ(CountdownText::WithUnit(TimeSpan::FromSeconds(59.9)), "59s");
    EXPECT_EQ(CountdownText::WithUnit(TimeSpan::FromSeconds(-0.5)), "0s");
}

TEST(CountdownTextTest, WithoutUnitIsClockStyle) {
    // Hours and days appear only when needed, but minutes stay even at zero.
    const std::pair<std::int32_t, const char*> cases[] = {
        {59, "00:59"},
        {kHour, "01:00:00"},
        {kDay + kHour + 61, "01:01:01:01"},
        {100 * kDay, "100:00:00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(CountdownText::WithoutUnit(seconds), text) << seconds;
    }
}

TEST(CountdownTextTest, FormatReplacesExactPairsOnly) {
    // Without "dd" the day is dropped, not added to the hours. Matching is case-sensitive.
    EXPECT_EQ(CountdownText::WithoutUnit(kDay + kHour + 61, "hh:mm:ss"), "01:01:01");
    EXPECT_EQ(CountdownText::WithoutUnit(2 * kDay + 5, "dd days, ss s; HH MM h"),
              "02 days, 05 s; HH MM h");
}

}  // namespace
}  // namespace Quarn::Framework
