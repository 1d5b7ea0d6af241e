// ConfigValues: the forgiving value conversions of the remote configuration files.
#include "framework/online/ConfigValues.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Quarn::Network {

std::string ConfigValues::ToText(const nlohmann::ordered_json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return {};
    }
    // A nested block given where a text is expected is kept as JSON text, indented by two spaces,
    // rather than refused.
    if (value.is_object() || value.is_array()) {
        return value.dump(2);
    }
    return value.dump();
}

std::int32_t ConfigValues::ToInt(const nlohmann::ordered_json& value, const std::string& key) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    if (value.is_number_integer() || value.is_number_float()) {
        // A double holds every 32-bit integer exactly, so both number kinds can share one range
        // test. The test must come before the cast, which is undefined for a value outside the
        // target's range.
        const double number = value.get<double>();
        if (value.is_number_integer() && (number < low || number > high)) {
            throw std::runtime_error("configuration value '" + key + "' is out of range");
        }
        // A float written as 3.0 passes as 3, while 3.5, infinity and not-a-number are refused.
        if (value.is_number_float() && (!std::isfinite(number) || std::trunc(number) != number ||
                                        number < low || number > high)) {
            throw std::runtime_error("configuration value '" + key + "' is not an integer");
        }
        return static_cast<std::int32_t>(number);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        std::int32_t number = 0;
        // from_chars accepts no leading space or plus sign, and the end test refuses trailing
        // characters: "12" gives 12, while "12px" and " 12" fall through to the throw below. So
        // does "3000000000", which does not fit 32 bits.
        const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (code == std::errc{} && end == text.data() + text.size() && !text.empty()) {
            return number;
        }
    }
    throw std::runtime_error("configuration value '" + key + "' is not an integer");
}

std::vector<std::string> ConfigValues::ToTextList(const nlohmann::ordered_json& value,
                                                  const std::string& key) {
    std::vector<std::string> list;
    if (!value.is_array()) {
        // Kept quiet towards the player, but operators need to see a list they mistyped.
        Engine::Log::Warning("The configuration value '{}' is not an array", key);
        return list;
    }
    for (const auto& element : value) {
        // Number, flag and null elements are converted to texts, null becoming an empty one. A
        // nested element throws instead, so the caller gets no partial list.
        if (element.is_object() || element.is_array()) {
            throw std::runtime_error("configuration list '" + key + "' holds a non-text element");
        }
        list.push_back(ToText(element));
    }
    return list;
}

}  // namespace Quarn::Network
