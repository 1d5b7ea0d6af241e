// UnitTool: large numbers as short texts with a magnitude suffix.
#include "framework/text/UnitTool.h"

#include <array>
#include <cmath>
#include <utility>

#include "framework/values/NumberFormat.h"

namespace Quarn::Utility {

namespace {

// Largest unit first; the test multiplies by the factor rather than dividing.
constexpr std::array<std::pair<double, const char*>, 8> kThresholds = {{
    {1e-24, "y"},
    {1e-21, "z"},
    {1e-18, "e"},
    {1e-15, "p"},
    {1e-12, "t"},
    {1e-9, "b"},
    {1e-6, "m"},
    {1e-3, "k"},
}};

}  // namespace

std::string UnitTool::ToQty(double num) {
    std::string sign = num < 0 ? "-" : "";
    double magnitude = std::fabs(num);
    for (const auto& [factor, suffix] : kThresholds) {
        double scaled = factor * magnitude;
        if (scaled >= 1.0) {
            return sign + Framework::NumberFormat::Format(scaled, "0.#") + suffix;
        }
    }
    return sign + Framework::NumberFormat::Format(magnitude, "0.#");
}

}  // namespace Quarn::Utility
