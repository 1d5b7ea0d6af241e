// ConfigValues: the forgiving value conversions of the remote configuration files.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Quarn::Network {

/// How the configuration files' values are read, shared by the main file and the gift file: a
/// text is taken as the value's text (a number or flag as its text form, null as the empty text),
/// an integer from a JSON integer, a whole float, a numeric text or a flag, and a list of texts
/// from an array (a value that is no array gives an empty list and a console note). A present
/// value that cannot be converted throws std::runtime_error naming the key, so a malformed file
/// is refused as a whole.
class ConfigValues {
public:
    /// The value's text.
    static std::string ToText(const nlohmann::ordered_json& value);
    /// The value as a 32-bit integer; throws when it is none.
    static std::int32_t ToInt(const nlohmann::ordered_json& value, const std::string& key);
    /// The texts of an array value; an empty list (with a console note) for any other value.
    static std::vector<std::string> ToTextList(const nlohmann::ordered_json& value,
                                               const std::string& key);
};

}  // namespace Quarn::Network
