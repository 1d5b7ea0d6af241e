// DateTime: an instant as 100-ns ticks since 0001-01-01 plus a kind (unspecified, UTC, local).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/values/TimeSpan.h"

namespace Quarn::Framework {

/// Whether a date-time is a UTC time, a local time or of no stated zone.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

/// Days of the week, Sunday first (the numbering the stored data uses).
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A calendar instant in the proleptic Gregorian calendar, 0001-01-01 to 9999-12-31, with a
/// resolution of 100 ns, and the kind of clock it was read from.
///
/// Saves keep date-times in two forms, both reproduced exactly here: the packed 64-bit form of
/// `ToBinary` (ticks in the low 62 bits, the kind in the top two; a local time is stored as UTC
/// ticks and converted back with the device's zone) and ISO 8601 text with up to seven fraction
/// digits and a zone designator ("Z" for UTC, "+hh:mm" for local, none for unspecified).
/// Comparison looks at the ticks only: a UTC and a local date-time with the same ticks are equal.
class DateTime {
public:
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 end
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    /// 0001-01-01 00:00:00, unspecified kind.
    constexpr DateTime() = default;
    /// From ticks; throws std::out_of_range outside 0..kMaxTicks.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// From calendar parts; throws std::out_of_range for an impossible date or time.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    /// The device's current time as UTC.
    static DateTime UtcNow();
    /// The UTC time of Unix seconds.
    static DateTime FromUnixSeconds(std::int64_t seconds);
    /// Unpacks the 64-bit form made by `ToBinary`.
    static DateTime FromBinary(std::int64_t packed);
    /// Parses ISO 8601 text ("2024-05-01T10:20:30.1234567Z", an offset gives a local time, no
    /// designator an unspecified one); nothing when the text is not such a date-time.
    static std::optional<DateTime> ParseIso(std::string_view text);
    /// Days in the month of the year.
    static int DaysInMonth(int year, int month);
    /// Whether the year is a leap year.
    static bool IsLeapYear(int year);

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
    int Millisecond() const {
        return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000);
    }
    DayOfWeek GetDayOfWeek() const;
    int DayOfYear() const;
    /// Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }

    /// Seconds since 1970-01-01 of this time taken as UTC (a local time is converted first).
    std::int64_t ToUnixSeconds() const;
    /// The packed 64-bit form: ticks | kind << 62 (local times as UTC ticks, kind bit 63).
    std::int64_t ToBinary() const;

    DateTime AddTicks(std::int64_t ticks) const;
    /// Adds a floating-point number of days, rounded to the millisecond.
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    /// Adds calendar months; the day is clamped to the length of the target month.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

    /// The same ticks with another kind.
    DateTime WithKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }
    /// This time as UTC (a local time shifted by the device's offset; unspecified taken as
    /// local).
    DateTime ToUniversalTime() const;
    /// This time as local (UTC and unspecified shifted by the device's offset).
    DateTime ToLocalTime() const;

    /// Round-trip text "yyyy-MM-ddTHH:mm:ss.fffffff" and the zone designator of the kind.
    std::string ToIsoString() const;
    /// The serializer's text: as `ToIsoString` but trailing zero fraction digits removed (and
    /// the point when the fraction is zero).
    std::string ToJsonText() const;
    /// The general invariant text "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;

    friend DateTime operator+(const DateTime& t, TimeSpan span) { return t.Add(span); }
    friend DateTime operator-(const DateTime& t, TimeSpan span) { return t.Add(-span); }
    friend TimeSpan operator-(const DateTime& a, const DateTime& b) {
        return TimeSpan(a.ticks_ - b.ticks_);
    }
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.ticks_ <=> b.ticks_;
    }

private:
    void CivilDate(int& year, int& month, int& day) const;
    std::string DesignatorText() const;

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Quarn::Framework
