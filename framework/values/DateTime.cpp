// DateTime: an instant as 100-ns ticks since 0001-01-01 plus a kind (unspecified, UTC, local).
#include "framework/values/DateTime.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace Quarn::Framework {

namespace {

// Converts 100-ns tick counts to calendar parts, text and packed 64-bit values, and back. Whole
// days are split off by division, and DaysFromCivil and CivilFromDays translate them to and from
// year, month and day. Zone conversions ask the device for its offset at a UTC instant, so results
// for local times depend on where the code runs. Operations build a new DateTime and leave the old
// one unchanged. The constructors throw on values out of range, so zone shifts are clamped before
// they get there.
constexpr std::int64_t kDaysTo1970 = 719'162;  // days from 0001-01-01 to 1970-01-01
constexpr std::uint64_t kKindUtcBit = 0x4000000000000000ull;
constexpr std::uint64_t kKindLocalBit = 0x8000000000000000ull;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr std::int64_t kTicksCeiling = 0x4000000000000000ll;

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Counts years from March, so January and February belong to the year before and a leap day
    // comes last, where it shifts no later month.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Month starts from March on follow (153 * n + 2) / 5, which gives 0, 31, 61 for March, April,
    // May. For 1970-01-01 the year is 1969, era 4, yoe 369 and doy 306, so doe is 135080 and the
    // result is 584388 + 135080 - 719468 = 0.
    const unsigned doy =
        (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. On the last day of an era, doe 146096
    // becomes 146096 - 100 + 4 - 1 = 145999, which gives yoe 399 rather than 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

// The device zone's offset from UTC, in ticks, at a UTC instant.
std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks) {
    auto seconds = static_cast<std::time_t>((utcTicks - DateTime::kUnixEpochTicks) /
                                            TimeSpan::kTicksPerSecond);
    std::tm local{};
    // Without a usable result from the zone lookup, local time is treated as equal to UTC.
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    return static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::kTicksPerSecond;
}

// Zone shifts near year 1 or year 9999 can leave the valid range; pinning the ticks to the nearest
// end keeps the constructor from throwing.
std::int64_t ClampTicks(std::int64_t ticks) {
    if (ticks < 0) {
        return 0;
    }
    return ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : ticks;
}

// Needs exactly `count` digits. On failure i has already moved and value holds a partial number,
// so callers give up at once.
bool ReadDigits(std::string_view text, std::size_t& i, int count, int& value) {
    value = 0;
    for (int k = 0; k < count; ++k, ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool Expect(std::string_view text, std::size_t& i, char c) {
    if (i < text.size() && text[i] == c) {
        ++i;
        return true;
    }
    return false;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > kMaxTicks) {
        throw std::out_of_range(
            "Ticks must be between DateTime.MinValue.Ticks and "
            "DateTime.MaxValue.Ticks.");
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // The month is tested before DaysInMonth runs, because that function throws its own error for
    // a month outside 1..12. Second 60 is refused.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range(
            "Year, Month, and Day parameters describe an un-representable "
            "DateTime.");
    }
    std::int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
    ticks_ = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
             minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
             millisecond * TimeSpan::kTicksPerMillisecond;
}

DateTime DateTime::UtcNow() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime(kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    return DateTime(kUnixEpochTicks + seconds * TimeSpan::kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromBinary(std::int64_t packed) {
    auto bits = static_cast<std::uint64_t>(packed);
    // The local bit is tested first, so a value with both top bits set is read as local.
    if ((bits & kKindLocalBit) != 0) {
        auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
        // Negative UTC ticks of an early local time were stored wrapped into the 62 bits.
        if (ticks > kTicksCeiling - TimeSpan::kTicksPerDay) {
            // An instant 2 hours before year 1 was stored as 2^62 minus 2 hours; this brings back
            // the negative value. Real times stay far below that last day, as kMaxTicks is well
            // under 2^62.
            ticks -= kTicksCeiling;
        }
        std::int64_t local = ticks + LocalOffsetAtUtc(ticks);
        return DateTime(ClampTicks(local), DateTimeKind::Local);
    }
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (ticks > kMaxTicks) {
        throw std::out_of_range(
            "The binary data must result in a DateTime with ticks between "
            "DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    }
    return DateTime(ticks,
                    (bits & kKindUtcBit) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

std::int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Utc:
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | kKindUtcBit);
        case DateTimeKind::Local: {
            // The offset is looked up by UTC, but only local ticks are known. The inner call
            // treats them as UTC for a first guess, and the outer call asks again at the corrected
            // instant. With a change from +1 to +2 at 01:00 UTC, local 01:30 first yields +2, then
            // the lookup at 23:30 the day before yields +1, so UTC is 00:30.
            std::int64_t offset = LocalOffsetAtUtc(ticks_ - LocalOffsetAtUtc(ticks_));
            std::int64_t utc = ticks_ - offset;
            // In a zone east of UTC the first hours of year 1 fall below zero here. Adding 2^62
            // keeps the sign out of the kind bits.
            if (utc < 0) {
                utc += kTicksCeiling;
            }
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kKindLocalBit);
        }
        case DateTimeKind::Unspecified:
            break;
    }
    return ticks_;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    std::size_t i = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, i, 4, year) || !Expect(text, i, '-') || !ReadDigits(text, i, 2, month) ||
        !Expect(text, i, '-') || !ReadDigits(text, i, 2, day)) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    if (i < text.size() && (text[i] == 'T' || text[i] == ' ')) {
        ++i;
        if (!ReadDigits(text, i, 2, hour) || !Expect(text, i, ':') ||
            !ReadDigits(text, i, 2, minute)) {
            return std::nullopt;
        }
        if (Expect(text, i, ':') && !ReadDigits(text, i, 2, second)) {
            return std::nullopt;
        }
        if (Expect(text, i, '.')) {
            int digits = 0;
            // Keeps up to seven digits, the resolution of a tick; further digits are read but cut
            // off, not rounded.
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                if (digits < 7) {
                    fraction = fraction * 10 + (text[i] - '0');
                    ++digits;
                }
                ++i;
            }
            if (digits == 0) {
                return std::nullopt;
            }
            // Scales short fractions to ticks: ".5" becomes 5,000,000, half a second.
            while (digits < 7) {
                fraction *= 10;
                ++digits;
            }
        }
    }
    // Checked here because the constructor would throw, while bad text should give an empty
    // result. The time parts need no lower bound, since ReadDigits cannot produce a negative.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    DateTime base(year, month, day, hour, minute, second, 0, DateTimeKind::Unspecified);
    std::int64_t ticks = base.ticks_ + fraction;
    if (i == text.size()) {
        return DateTime(ticks, DateTimeKind::Unspecified);
    }
    if (text[i] == 'Z' && i + 1 == text.size()) {
        return DateTime(ticks, DateTimeKind::Utc);
    }
    if (text[i] != '+' && text[i] != '-') {
        return std::nullopt;
    }
    int sign = text[i] == '-' ? -1 : 1;
    ++i;
    int offHours = 0, offMinutes = 0;
    if (!ReadDigits(text, i, 2, offHours)) {
        return std::nullopt;
    }
    // The colon is optional and so are the minutes: "+05", "+0530" and "+05:30" are accepted.
    Expect(text, i, ':');
    if (i < text.size() && !ReadDigits(text, i, 2, offMinutes)) {
        return std::nullopt;
    }
    if (i != text.size() || offHours > 14 || offMinutes > 59) {
        return std::nullopt;
    }
    std::int64_t offset =
        sign * (offHours * TimeSpan::kTicksPerHour + offMinutes * TimeSpan::kTicksPerMinute);
    // 10:00 at +02:00 is 08:00 UTC, hence the minus. The written offset only serves to find the
    // instant; the result is in the device's zone and does not remember it.
    std::int64_t utc = ticks - offset;
    if (utc < 0 || utc > kMaxTicks) {
        return std::nullopt;
    }
    return DateTime(ClampTicks(utc + LocalOffsetAtUtc(utc)), DateTimeKind::Local);
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        throw std::out_of_range("Month must be between one and twelve.");
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Ticks are never negative, so plain division gives whole days since 0001-01-01; the constant
// moves them to the 1970 base CivilFromDays expects.
void DateTime::CivilDate(int& year, int& month, int& day) const {
    CivilFromDays(ticks_ / TimeSpan::kTicksPerDay - kDaysTo1970, year, month, day);
}

int DateTime::Year() const {
    int y, m, d;
    CivilDate(y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    CivilDate(y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    CivilDate(y, m, d);
    return d;
}

DayOfWeek DateTime::GetDayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    int y, m, d;
    CivilDate(y, m, d);
    return static_cast<int>(DaysFromCivil(y, m, d) - DaysFromCivil(y, 1, 1)) + 1;
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay, kind_);
}

std::int64_t DateTime::ToUnixSeconds() const {
    // Unspecified ticks are used as they are, as if UTC, whereas ToUniversalTime would treat them
    // as local.
    std::int64_t utc = kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
    std::int64_t delta = utc - kUnixEpochTicks;
    // Floor division, so that times before 1970 round toward the past.
    std::int64_t seconds = delta / TimeSpan::kTicksPerSecond;
    // Integer division truncates toward zero: one tick before the epoch gives quotient 0 and
    // remainder -1, so this step makes it second -1.
    if (delta % TimeSpan::kTicksPerSecond < 0) {
        --seconds;
    }
    return seconds;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Tests the range by subtraction before adding, so a large positive amount cannot overflow the
    // sum.
    if ((ticks > 0 && ticks_ > kMaxTicks - ticks) || (ticks < 0 && ticks_ < -ticks)) {
        throw std::out_of_range(
            "The added or subtracted value results in an un-representable "
            "DateTime.");
    }
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddDays(double days) const {
    return AddTicks(TimeSpan::FromDays(days).Ticks());
}

DateTime DateTime::AddHours(double hours) const {
    return AddTicks(TimeSpan::FromHours(hours).Ticks());
}

DateTime DateTime::AddMinutes(double minutes) const {
    return AddTicks(TimeSpan::FromMinutes(minutes).Ticks());
}

DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(TimeSpan::FromSeconds(seconds).Ticks());
}

DateTime DateTime::AddMonths(int months) const {
    if (months < -120000 || months > 120000) {
        throw std::out_of_range("Months value must be between +/-120000.");
    }
    int y, m, d;
    CivilDate(y, m, d);
    int index = m - 1 + months;
    // Rounds down for negative indexes as well. January minus one month gives index -1, yearShift
    // -1 and m = -1 + 12 + 1 = 12, December of the year before.
    int yearShift = index >= 0 ? index / 12 : (index - 11) / 12;
    y += yearShift;
    m = index - yearShift * 12 + 1;
    if (y < 1 || y > 9999) {
        throw std::out_of_range(
            "The added or subtracted value results in an un-representable "
            "DateTime.");
    }
    int last = DaysInMonth(y, m);
    // January 31 plus one month becomes February 28 or 29, so adding one month twice can differ
    // from adding two at once.
    if (d > last) {
        d = last;
    }
    std::int64_t days = DaysFromCivil(y, m, d) + kDaysTo1970;
    return DateTime(days * TimeSpan::kTicksPerDay + ticks_ % TimeSpan::kTicksPerDay, kind_);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) {
        return *this;
    }
    // Same two-step lookup as in ToBinary, for the same reason.
    std::int64_t offset = LocalOffsetAtUtc(ticks_ - LocalOffsetAtUtc(ticks_));
    return DateTime(ClampTicks(ticks_ - offset), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) {
        return *this;
    }
    return DateTime(ClampTicks(ticks_ + LocalOffsetAtUtc(ticks_)), DateTimeKind::Local);
}

std::string DateTime::DesignatorText() const {
    switch (kind_) {
        case DateTimeKind::Utc:
            return "Z";
        case DateTimeKind::Local: {
            std::int64_t offset = LocalOffsetAtUtc(ticks_ - LocalOffsetAtUtc(ticks_));
            char sign = offset < 0 ? '-' : '+';
            // Works on the absolute offset so that both parts stay positive: -3.5 hours is 210
            // minutes, printed as "-03:30".
            std::int64_t minutes = (offset < 0 ? -offset : offset) / TimeSpan::kTicksPerMinute;
            return fmt::format("{}{:02}:{:02}", sign, minutes / 60, minutes % 60);
        }
        case DateTimeKind::Unspecified:
            break;
    }
    return "";
}

std::string DateTime::ToIsoString() const {
    int y, m, d;
    CivilDate(y, m, d);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}", y, m, d, Hour(), Minute(),
                       Second(), ticks_ % TimeSpan::kTicksPerSecond, DesignatorText());
}

std::string DateTime::ToJsonText() const {
    int y, m, d;
    CivilDate(y, m, d);
    std::string out =
        fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", y, m, d, Hour(), Minute(), Second());
    std::int64_t fraction = ticks_ % TimeSpan::kTicksPerSecond;
    if (fraction != 0) {
        int digits = 7;
        // Ends because fraction is not zero on entry. The digit count shrinks with each removed
        // zero, so the padding keeps the leading zeros: 50 ticks become 5 with six digits, printed
        // as ".000005".
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        out += fmt::format(".{:0{}}", fraction, digits);
    }
    out += DesignatorText();
    return out;
}

std::string DateTime::ToString() const {
    int y, m, d;
    CivilDate(y, m, d);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", m, d, y, Hour(), Minute(), Second());
}

}  // namespace Quarn::Framework
