// JsonTextWriter: compact JSON text in the exact forms of the player's save text.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/values/DateTime.h"
#include "framework/values/Decimal.h"

namespace Quarn::Framework {

/// Appends compact JSON (no white space) to a string, writing each value in the form the
/// stored save texts have, since those texts travel to the server and between devices:
///
/// - floats and doubles as their shortest round-trip text with at least a decimal point or an
///   exponent (1.0, 0.1, 1E+20), and NaN and the infinities as the strings "NaN", "Infinity"
///   and "-Infinity" (JSON has no such numbers);
/// - decimals with their scale and at least one decimal place (10 -> 10.0, 1.50 -> 1.50);
/// - date-times as ISO 8601 strings with up to seven fraction digits and the kind's zone;
/// - strings with '"', '\\', control characters and U+0085, U+2028, U+2029 escaped, every
///   other character as its UTF-8 bytes.
///
/// Separators are placed automatically: call `Name` before each member value inside an object.
class JsonTextWriter {
public:
    /// Writes into `out` (appending).
    explicit JsonTextWriter(std::string& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    /// The next member's name (inside an object).
    void Name(std::string_view name);

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void Float(float value);
    void Double(double value);
    void DecimalValue(const Decimal& value);
    void String(std::string_view value);
    void DateTimeValue(const DateTime& value);
    /// A whole document of the JSON library, numbers in the forms above (non-integers as
    /// doubles).
    void Json(const nlohmann::ordered_json& value);

    /// A value given as JSON text, written as it stands (the caller vouches that it is one
    /// well-formed value).
    void Raw(std::string_view json);

    /// The text written so far (the target string).
    const std::string& Text() const { return out_; }

private:
    void BeforeValue();
    void WriteQuoted(std::string_view text);
    void WriteFloatingText(const std::string& text, bool finite);

    std::string& out_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool afterName_ = false;
};

}  // namespace Quarn::Framework
