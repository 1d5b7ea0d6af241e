// EventArgText: text conversion of the argument types that travel on the bus.
#include "framework/events/EventArgText.h"

#include <cstdint>
#include <string_view>

#include "framework/values/NumberFormat.h"

namespace Quarn::Event {

// Tries one stored type after another with std::any_cast and writes the value as soon as one
// matches. The cast needs the exact type, with no numeric conversion, so each kind of number has
// its own test.
std::optional<std::string> EventArgText(const std::any& argument) {
    if (!argument.has_value()) {
        return std::nullopt;
    }
    if (const auto* text = std::any_cast<std::string>(&argument)) {
        return *text;
    }
    // A string literal put into a std::any decays to const char* and lands here, not in the
    // std::string test. Null gives no text, since a std::string must not be built from it.
    if (const auto* text = std::any_cast<const char*>(&argument)) {
        return *text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
    }
    if (const auto* text = std::any_cast<std::string_view>(&argument)) {
        return std::string(*text);
    }
    if (const auto* flag = std::any_cast<bool>(&argument)) {
        return std::string(*flag ? "True" : "False");
    }
    if (const auto* number = std::any_cast<int>(&argument)) {
        return std::to_string(*number);
    }
    if (const auto* number = std::any_cast<std::int64_t>(&argument)) {
        return std::to_string(*number);
    }
    // Where std::int64_t is long, long long is a distinct type that the test above does not match.
    if (const auto* number = std::any_cast<long long>(&argument)) {
        return std::to_string(*number);
    }
    if (const auto* number = std::any_cast<float>(&argument)) {
        return Framework::NumberFormat::RoundTrip(*number);
    }
    if (const auto* number = std::any_cast<double>(&argument)) {
        return Framework::NumberFormat::RoundTrip(*number);
    }
    return std::nullopt;
}

}  // namespace Quarn::Event
