// ScrollSaveValue: reading a scroll's resume numbers whatever kind they came back as.
#include "scrolls/core/ScrollSaveValue.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Quarn::Game {

namespace {

std::optional<double> ParseInvariant(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double parsed = 0.0;
    // from_chars ignores the locale but takes neither leading spaces nor a plus sign, hence the
    // stripping above.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be used up, so "12abc" or "12 " gives none; "inf" and "nan" do parse,
    // and isfinite turns them down.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

std::optional<double> ScrollSaveValue::ToDouble(const std::any& value) {
    // any_cast matches the exact stored type and converts nothing, so each number type needs its
    // own branch.
    if (const auto* v = std::any_cast<double>(&value)) {
        return *v;
    }
    if (const auto* v = std::any_cast<float>(&value)) {
        return static_cast<double>(*v);
    }
    if (const auto* v = std::any_cast<std::int32_t>(&value)) {
        return static_cast<double>(*v);
    }
    if (const auto* v = std::any_cast<std::int64_t>(&value)) {
        return static_cast<double>(*v);
    }
    if (const auto* v = std::any_cast<std::uint64_t>(&value)) {
        return static_cast<double>(*v);
    }
    if (const auto* v = std::any_cast<std::uint32_t>(&value)) {
        return static_cast<double>(*v);
    }
    if (const auto* v = std::any_cast<std::string>(&value)) {
        return ParseInvariant(*v);
    }
    return std::nullopt;
}

std::optional<float> ScrollSaveValue::FloatAt(const std::vector<std::any>& args, std::size_t at) {
    if (at >= args.size()) {
        return std::nullopt;
    }
    const std::optional<double> value = ToDouble(args[at]);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

float ScrollSaveValue::ToFloat(const std::any& value, float fallback) {
    std::optional<double> number = ToDouble(value);
    return number ? static_cast<float>(*number) : fallback;
}

int ScrollSaveValue::ToInt(const std::any& value, int fallback) {
    std::optional<double> number = ToDouble(value);
    if (!number || std::isnan(*number)) {
        return fallback;
    }
    double truncated = std::trunc(*number);
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    // Clamping comes before the cast, since casting a double outside int's range is undefined. 3.9
    // gives 3, -3.9 gives -3 and 3e10 gives 2147483647.
    return static_cast<int>(truncated < kMin ? kMin : (truncated > kMax ? kMax : truncated));
}

}  // namespace Quarn::Game
