// TextFormat: composite formatting of "{0}" placeholders with invariant number texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "framework/values/DateTime.h"
#include "framework/values/Decimal.h"

namespace Quarn::Framework {

/// One argument of a composite format: a text or a value that formats itself invariantly.
class FormatArg {
public:
    FormatArg(std::string_view text) : value_(std::string(text)) {}
    FormatArg(const std::string& text) : value_(text) {}
    FormatArg(const char* text) : value_(std::string(text == nullptr ? "" : text)) {}
    FormatArg(std::int32_t value) : value_(value) {}
    FormatArg(std::int64_t value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(float value) : value_(value) {}
    FormatArg(const Decimal& value) : value_(value) {}
    FormatArg(const DateTime& value) : value_(value) {}
    FormatArg(bool value) : value_(value) {}

    /// The argument's text with an optional format ("N0", "0.##"; empty for the default form:
    /// shortest round-trip numbers, "True"/"False", a decimal with its scale).
    std::string ToText(std::string_view format) const;

private:
    std::variant<std::string, std::int32_t, std::int64_t, double, float, Decimal, DateTime, bool>
        value_;
};

/// The platform's composite formatting, invariant culture: "{0}" is replaced by argument 0,
/// "{1:N0}" by argument 1 in format "N0", "{0,5}" right-aligns in 5 characters ("{0,-5}"
/// left-aligns), and "{{" / "}}" stand for literal braces. Localized patterns such as
/// "Player {0}({1}) report player {2}({3})." are filled with it.
class TextFormat {
public:
    /// The pattern with its placeholders replaced; throws std::invalid_argument for a malformed
    /// pattern or a placeholder index beyond the arguments.
    static std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);
};

}  // namespace Quarn::Framework
