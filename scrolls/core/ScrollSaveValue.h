// ScrollSaveValue: reading a scroll's resume numbers whatever kind they came back as.
#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <vector>

namespace Quarn::Game {

/// The in-run record is JSON, so a number a scroll stored as a float can come back as an int (a
/// whole value), a long, a double or its text. These read an element by its value.
struct ScrollSaveValue {
    /// The element as a double, or none for something that is no number (logged by callers).
    static std::optional<double> ToDouble(const std::any& value);
    /// The element at `at` as a float, or none when it is missing or no finite number.
    static std::optional<float> FloatAt(const std::vector<std::any>& args, std::size_t at);
    /// The element as a float, or fallback when it is no number.
    static float ToFloat(const std::any& value, float fallback);
    /// The element as an int (a fractional value truncated toward zero, out of range clamped),
    /// or fallback when it is no number.
    static int ToInt(const std::any& value, int fallback);
};

}  // namespace Quarn::Game
