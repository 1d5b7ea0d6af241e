// UnitTool: large numbers as short texts with a magnitude suffix.
#pragma once

#include <cstdint>
#include <string>

namespace Quarn::Utility {

/// Writes health, damage, gold and prices as short texts: the largest unit from "k" (10^3) to
/// "y" (10^24) whose factor times the magnitude reaches 1, the scaled value with at most one
/// decimal ("0.#", halves away from zero), the sign in front. Rounding comes after the unit is
/// chosen, so 999,960 prints "1000k".
class UnitTool {
public:
    static std::string ToQty(double num);
    static std::string ToQty(std::int64_t num) { return ToQty(static_cast<double>(num)); }
    static std::string ToQty(std::int32_t num) { return ToQty(static_cast<double>(num)); }
    static std::string ToQty(float num) { return ToQty(static_cast<double>(num)); }
};

}  // namespace Quarn::Utility
