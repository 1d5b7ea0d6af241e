// Decimal: a 128-bit decimal floating-point number (96-bit mantissa, scale 0..28).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Quarn::Framework {

/// Raised when a decimal result does not fit 96 bits at any scale (or a conversion overflows).
class DecimalOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

/// Raised by a decimal division or remainder by zero.
class DecimalDivideByZero : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

/// An exact decimal number: value = (-1)^negative * mantissa / 10^scale, with a 96-bit mantissa
/// and a scale from 0 to 28.
///
/// The save text of the player record carries amounts in this form, so its rules are those the
/// stored files were written with: the scale is part of the value's text (1.50 stays "1.50"),
/// equality and ordering ignore the scale (1.5 == 1.50), sums and products keep the larger or the
/// summed scale and round half to even only when the exact result no longer fits, and a result
/// too large for 96 bits at scale 0 is an error (`DecimalOverflow`), never a wrap-around.
class Decimal {
public:
    static constexpr int kMaxScale = 28;

    /// Zero (scale 0).
    constexpr Decimal() = default;
    /// The integer value (scale 0).
    constexpr Decimal(std::int32_t value) : Decimal(static_cast<std::int64_t>(value)) {}
    /// The integer value (scale 0).
    constexpr Decimal(std::int64_t value) : lo_(Magnitude(value)), negative_(value < 0) {}
    /// The integer value (scale 0).
    constexpr Decimal(std::uint64_t value) : lo_(value) {}

    /// A value from its parts; throws std::invalid_argument for a scale above 28.
    static Decimal FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative,
                             int scale);
    /// The float rounded to 7 significant digits, trailing zeros dropped (the platform's
    /// float-to-decimal conversion); NaN, infinities and magnitudes above the range overflow.
    static Decimal FromFloat(float value);
    /// The double rounded to 15 significant digits, trailing zeros dropped.
    static Decimal FromDouble(double value);
    /// Parses invariant text: optional sign, digits, optional '.' and digits, optional exponent.
    /// The scale is the number of fraction digits written (clamped to 28 by rounding half to
    /// even). Nothing for malformed text; throws DecimalOverflow when the value is too large.
    static std::optional<Decimal> Parse(std::string_view text);

    /// The largest value, 79228162514264337593543950335.
    static Decimal MaxValue();
    /// The smallest value, -79228162514264337593543950335.
    static Decimal MinValue();

    /// Invariant text keeping the scale: "1.50", "-0.001", "10".
    std::string ToString() const;
    /// The nearest double.
    double ToDouble() const;
    /// The nearest float (through the double, as the platform converts).
    float ToFloat() const;
    /// The integer part (toward zero); DecimalOverflow when it does not fit 64 bits.
    std::int64_t ToInt64() const;
    /// The integer part (toward zero); DecimalOverflow when it does not fit 32 bits.
    std::int32_t ToInt32() const;

    int Scale() const { return scale_; }
    bool IsNegative() const { return negative_; }
    bool IsZero() const { return lo_ == 0 && hi_ == 0; }
    /// The low 64 bits and the high 32 bits of the mantissa.
    std::uint64_t MantissaLow() const { return lo_; }
    std::uint32_t MantissaHigh() const { return hi_; }

    /// The integer part (toward zero), keeping no fraction (scale 0).
    static Decimal Truncate(Decimal value);
    /// Rounded to `decimals` fraction digits (0..28), halves to the even digit.
    static Decimal RoundHalfEven(Decimal value, int decimals = 0);
    /// Rounded to `decimals` fraction digits (0..28), halves away from zero.
    static Decimal RoundHalfAwayFromZero(Decimal value, int decimals = 0);
    /// The largest integer not above the value.
    static Decimal Floor(Decimal value);
    /// The smallest integer not below the value.
    static Decimal Ceiling(Decimal value);
    /// The absolute value.
    static Decimal Abs(Decimal value);

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

    /// Numeric equality, whatever the scales (1.5 == 1.50; 0 == -0).
    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
        return Compare(a, b) <=> 0;
    }

    /// -1, 0 or 1 by numeric value.
    static int Compare(const Decimal& a, const Decimal& b);

private:
    static constexpr std::uint64_t Magnitude(std::int64_t value) {
        return value < 0 ? ~static_cast<std::uint64_t>(value) + 1
                         : static_cast<std::uint64_t>(value);
    }

    std::uint64_t lo_ = 0;  // low 64 bits of the mantissa
    std::uint32_t hi_ = 0;  // high 32 bits of the mantissa
    std::uint8_t scale_ = 0;
    bool negative_ = false;

    friend class DecimalMath;
};

}  // namespace Quarn::Framework
