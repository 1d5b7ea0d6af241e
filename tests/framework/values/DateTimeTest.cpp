// Tests of DateTime and TimeSpan: packed form, ISO text, calendar arithmetic, day of week.
#include <gtest/gtest.h>

#include "framework/values/DateTime.h"

namespace {

using namespace Quarn::Framework;

// Instants are taken through their packed, ISO and calendar forms, and durations through their
// parts, totals and text. Both types count ticks of 100 nanoseconds, and a DateTime also carries a
// kind that its texts and packed form keep. Checks that involve local time convert back to UTC
// first, so they hold in whatever time zone the machine uses.
TEST(DateTimeTest, PackedFormCarriesTicksAndKind) {
    DateTime utc(2024, 5, 1, 10, 20, 30, 400, DateTimeKind::Utc);
    std::int64_t packed = utc.ToBinary();
    // The top two bits hold the kind, with 1 for Utc, and the lower 62 bits hold the ticks.
    EXPECT_EQ(static_cast<std::uint64_t>(packed) >> 62, 1u);
    EXPECT_EQ(packed & 0x3FFFFFFFFFFFFFFFll, utc.Ticks());
    DateTime back = DateTime::FromBinary(packed);
    EXPECT_EQ(back.Ticks(), utc.Ticks());
    EXPECT_EQ(back.Kind(), DateTimeKind::Utc);

    DateTime zero = DateTime::FromBinary(0);
    EXPECT_EQ(zero.Ticks(), 0);
    EXPECT_EQ(zero.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(zero.Year(), 1);

    DateTime local = utc.ToLocalTime();
    DateTime localBack = DateTime::FromBinary(local.ToBinary());
    EXPECT_EQ(localBack.Kind(), DateTimeKind::Local);
    EXPECT_EQ(localBack.ToUniversalTime().Ticks(), utc.Ticks());
    // All 62 tick bits set is about 4.6e18, beyond the last tick of year 9999 at about 3.16e18, so
    // unpacking has to check the range.
    EXPECT_THROW(DateTime::FromBinary(0x3FFFFFFFFFFFFFFFll), std::out_of_range);
}

TEST(DateTimeTest, IsoTextsOfEachKind) {
    // The constructor goes no finer than milliseconds, so the rest is added as ticks: 1234567 of
    // them are 0.1234567 seconds.
    DateTime utc(DateTime(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc).Ticks() + 1234567,
                 DateTimeKind::Utc);
    EXPECT_EQ(utc.ToIsoString(), "2024-01-02T03:04:05.1234567Z");
    EXPECT_EQ(utc.ToJsonText(), "2024-01-02T03:04:05.1234567Z");
    DateTime whole(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Unspecified);
    EXPECT_EQ(whole.ToJsonText(), "2024-01-02T03:04:05");
    // ToIsoString writes seven fraction digits in every case, while ToJsonText drops trailing
    // zeros, and the point too when the fraction is zero.
    EXPECT_EQ(whole.ToIsoString(), "2024-01-02T03:04:05.0000000");
    EXPECT_EQ(DateTime(2024, 1, 2, 3, 4, 5, 500, DateTimeKind::Utc).ToJsonText(),
              "2024-01-02T03:04:05.5Z");
    EXPECT_EQ(whole.ToString(), "01/02/2024 03:04:05");
}

TEST(DateTimeTest, ParsingIsoTextGivesTheKindOfItsDesignator) {
    auto utc = DateTime::ParseIso("2024-01-02T03:04:05.1234567Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc->ToIsoString(), "2024-01-02T03:04:05.1234567Z");
    auto plain = DateTime::ParseIso("0001-01-01T00:00:00");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Ticks(), 0);
    EXPECT_EQ(plain->Kind(), DateTimeKind::Unspecified);
    auto offset = DateTime::ParseIso("2024-01-02T03:04:05+02:00");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->Kind(), DateTimeKind::Local);
    // An offset is applied, not stored: 03:04:05 at +02:00 is 01:04:05 in UTC, and the parsed
    // value has the Local kind.
    EXPECT_EQ(offset->ToUniversalTime().ToIsoString(), "2024-01-02T01:04:05.0000000Z");
    for (const char* bad : {"", "2024-13-01T00:00:00", "2024-02-30", "2024-01-02T03:04:05Q",
                            "2024-01-02T25:00:00Z", "yesterday"}) {
        EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
    }
}

TEST(DateTimeTest, CalendarArithmeticAndDayOfWeek) {
    DateTime jan31(2024, 1, 31, 12, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(jan31.AddMonths(1).ToJsonText(), "2024-02-29T12:00:00Z");
    // The day is cut to the length of the target month: 31 January plus 13 months lands in
    // February 2025 with 28 days, while plus one month gives the 29th in leap year 2024.
    EXPECT_EQ(jan31.AddMonths(13).ToJsonText(), "2025-02-28T12:00:00Z");
    EXPECT_EQ(jan31.AddMonths(-2).ToJsonText(), "2023-11-30T12:00:00Z");
    EXPECT_EQ(jan31.AddDays(1).ToJsonText(), "2024-02-01T12:00:00Z");
    EXPECT_EQ(jan31.AddDays(0.5).ToJsonText(), "2024-02-01T00:00:00Z");
    // A third of a day is 28800000 milliseconds, but the double only comes close to it. Rounding
    // keeps that error out of the ticks.
    EXPECT_EQ(jan31.AddDays(-1.0 / 3).Millisecond(), 0) << "rounded to the millisecond";
    EXPECT_EQ(DateTime(1, 1, 1).GetDayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2024, 5, 6).GetDayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2024, 5, 5).GetDayOfWeek(), DayOfWeek::Sunday);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ToJsonText(), "1970-01-01T00:00:00Z");
    // This is 2^31, one more than a signed 32-bit integer holds, so the seconds need 64 bits.
    EXPECT_EQ(DateTime(2038, 1, 19, 3, 14, 8, 0, DateTimeKind::Utc).ToUnixSeconds(), 2147483648);
    EXPECT_THROW(DateTime(9999, 12, 31).AddDays(1), std::out_of_range);
    // Equality compares ticks and ignores the kind.
    EXPECT_EQ(DateTime(2024, 1, 1), DateTime(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
}

TEST(TimeSpanTest, PartsTotalsAndText) {
    TimeSpan span = TimeSpan(1, 2, 3, 4, 500);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(1.5).TotalMinutes(), 90.0);
    EXPECT_EQ(span.ToString(), "1.02:03:04.5000000");
    EXPECT_EQ((-TimeSpan(0, 0, 0, 59)).ToString(), "-00:00:59");
    // Parts truncate toward zero and carry the sign: -90 seconds is -1 minute and -30 seconds,
    // where flooring would give -2 minutes.
    EXPECT_EQ(TimeSpan::FromSeconds(-90).Minutes(), -1);
    // 0.4 milliseconds rounds to zero, because FromSeconds works in whole milliseconds.
    EXPECT_EQ(TimeSpan::FromSeconds(0.0004).Ticks(), 0);
}

}  // namespace
