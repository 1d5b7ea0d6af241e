// Rounding: the whole-number and decimal-place roundings the game's formulas name.
#pragma once

#include <cstdint>

namespace Quarn::Framework {

/// Roundings of floating-point values as the stored formulas compute them. "To even" is the
/// platform's default rounding of a value to a whole number (halves go to the even neighbour:
/// 2.5 -> 2, 3.5 -> 4); "away from zero" sends halves outward (2.5 -> 3, -2.5 -> -3). Float
/// arguments are rounded in float, so that a formula computed in 32 bits stays in 32 bits.
class Rounding {
public:
    /// The nearest whole number, halves to the even one.
    static double ToEven(double value);
    /// The nearest whole number, halves to the even one, in float.
    static float ToEven(float value);
    /// Rounded to `digits` decimal places (0..15), halves to the even digit.
    static double ToEven(double value, int digits);
    /// The nearest whole number, halves away from zero.
    static double AwayFromZero(double value);
    /// The nearest whole number, halves away from zero, in float.
    static float AwayFromZero(float value);
    /// Rounded to `digits` decimal places (0..15), halves away from zero.
    static double AwayFromZero(double value, int digits);
    /// `ToEven` converted to a 64-bit integer (saturating at the range ends, 0 for NaN).
    static std::int64_t ToEvenInt64(double value);
    /// `ToEven` converted to a 32-bit integer (saturating at the range ends, 0 for NaN).
    static std::int32_t ToEvenInt32(double value);
    /// A float truncated toward zero to a 64-bit integer (saturating, 0 for NaN).
    static std::int64_t TruncateToInt64(double value);
    /// A float truncated toward zero to a 32-bit integer (saturating, 0 for NaN).
    static std::int32_t TruncateToInt32(double value);
};

}  // namespace Quarn::Framework
