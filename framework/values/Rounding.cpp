// Rounding: the whole-number and decimal-place roundings the game's formulas name.
#include "framework/values/Rounding.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Quarn::Framework {

namespace {

// Throws for a digit count outside 0..15, so the table index below stays in range. Both
// decimal-place overloads call this first, so a bad count throws whatever the value is.
double Power10(int digits) {
    if (digits < 0 || digits > 15) {
        throw std::out_of_range("Rounding digits must be between 0 and 15, inclusive.");
    }
    static constexpr double kPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return kPowers[digits];
}

// Converting a NaN or an out-of-range double to an integer is undefined behaviour in C++, so these
// cases are settled before the cast.
template <class Int>
Int Saturate(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The 64-bit maximum, 2^63 - 1, becomes 2^63 as a double, which no longer fits, so the
    // comparison must include equality.
    if (value >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    return static_cast<Int>(value);
}

}  // namespace

// Halves go to even because that is the default floating-point rounding mode, which nearbyint
// follows.
double Rounding::ToEven(double value) {
    return std::nearbyint(value);
}

float Rounding::ToEven(float value) {
    return std::nearbyintf(value);
}

double Rounding::ToEven(double value, int digits) {
    double power = Power10(digits);
    // Doubles this large have no fractional part, so there is nothing to round and scaling could
    // only lose precision.
    if (std::fabs(value) >= 1e16) {
        return value;
    }
    // With 0.125 and 2 digits, 12.5 goes to 12 and the result is 0.12.
    return std::nearbyint(value * power) / power;
}

double Rounding::AwayFromZero(double value) {
    return std::round(value);
}

float Rounding::AwayFromZero(float value) {
    return std::roundf(value);
}

double Rounding::AwayFromZero(double value, int digits) {
    double power = Power10(digits);
    if (std::fabs(value) >= 1e16) {
        return value;
    }
    // Here 0.125 with 2 digits goes from 12.5 to 13, giving 0.13.
    return std::round(value * power) / power;
}

std::int64_t Rounding::ToEvenInt64(double value) {
    return Saturate<std::int64_t>(ToEven(value));
}

std::int32_t Rounding::ToEvenInt32(double value) {
    return Saturate<std::int32_t>(ToEven(value));
}

std::int64_t Rounding::TruncateToInt64(double value) {
    return Saturate<std::int64_t>(std::trunc(value));
}

std::int32_t Rounding::TruncateToInt32(double value) {
    return Saturate<std::int32_t>(std::trunc(value));
}

}  // namespace Quarn::Framework
