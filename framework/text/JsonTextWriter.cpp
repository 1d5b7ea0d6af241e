// JsonTextWriter: compact JSON text in the exact forms of the player's save text.
#include "framework/text/JsonTextWriter.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "framework/values/NumberFormat.h"

namespace Quarn::Framework {

namespace {

// Separates a text like 12 from 12.0 or 1E+20, so that callers add ".0" only to the first; added
// after an exponent it would make invalid JSON.
bool HasPointOrExponent(std::string_view text) {
    return text.find_first_of(".eE") != std::string_view::npos;
}

}  // namespace

// Places the comma for whatever is written next, so it has to run before any other output of a
// value or name. In [1,2] the first element finds true on top of first_ and only clears it; the
// second finds false and writes the comma.
void JsonTextWriter::BeforeValue() {
    // A member's value follows its colon, and Name has already settled the comma for the pair, so
    // the flag is used up and nothing is written.
    if (afterName_) {
        afterName_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) {
            out_.push_back(',');
        }
        first_.back() = false;
    }
}

void JsonTextWriter::BeginObject() {
    // Must come before the push: the comma belongs to the enclosing container, whose flag is still
    // on top of first_ here.
    BeforeValue();
    out_.push_back('{');
    first_.push_back(true);
}

void JsonTextWriter::EndObject() {
    out_.push_back('}');
    // Needs a matching BeginObject, since popping an empty vector is undefined. The enclosing
    // container's flag is on top again, already cleared, so its next element gets a comma.
    first_.pop_back();
}

void JsonTextWriter::BeginArray() {
    BeforeValue();
    out_.push_back('[');
    first_.push_back(true);
}

void JsonTextWriter::EndArray() {
    out_.push_back(']');
    first_.pop_back();
}

void JsonTextWriter::Name(std::string_view name) {
    BeforeValue();
    WriteQuoted(name);
    out_.push_back(':');
    // Set last, because the BeforeValue above would use it up. In {"a":1,"b":2} the comma comes
    // from Name("b"), and none is written before 1 or 2.
    afterName_ = true;
}

void JsonTextWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonTextWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonTextWriter::Int(std::int64_t value) {
    BeforeValue();
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
    // out of room. It writes no terminator, hence the append up to result.ptr.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonTextWriter::Float(float value) {
    BeforeValue();
    // The value is not widened first: as a double, 0.1f would have the shortest round-trip text
    // 0.10000000149011612.
    WriteFloatingText(NumberFormat::RoundTrip(value), std::isfinite(value));
}

void JsonTextWriter::Double(double value) {
    BeforeValue();
    WriteFloatingText(NumberFormat::RoundTrip(value), std::isfinite(value));
}

// Non-finite values travel as their quoted names; whole numbers keep a ".0" so that they read
// back as floating point.
void JsonTextWriter::WriteFloatingText(const std::string& text, bool finite) {
    if (!finite) {
        WriteQuoted(text);
        return;
    }
    out_ += text;
    if (!HasPointOrExponent(text)) {
        out_ += ".0";
    }
}

void JsonTextWriter::DecimalValue(const Decimal& value) {
    BeforeValue();
    std::string text = value.ToString();
    out_ += text;
    if (!HasPointOrExponent(text)) {
        out_ += ".0";
    }
}

void JsonTextWriter::String(std::string_view value) {
    BeforeValue();
    WriteQuoted(value);
}

void JsonTextWriter::Raw(std::string_view json) {
    // Only the separator is handled here. The text is neither parsed nor escaped, so an empty one
    // after Name would leave a member without a value.
    BeforeValue();
    out_ += json;
}

void JsonTextWriter::DateTimeValue(const DateTime& value) {
    BeforeValue();
    WriteQuoted(value.ToJsonText());
}

void JsonTextWriter::Json(const nlohmann::ordered_json& value) {
    using Kind = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Kind::object:
            // Nested values go through the same public methods as direct calls, so commas and
            // number forms agree. The recursion goes as deep as the document is nested, and
            // members keep their insertion order.
            BeginObject();
            for (const auto& [key, member] : value.items()) {
                Name(key);
                Json(member);
            }
            EndObject();
            return;
        case Kind::array:
            BeginArray();
            for (const auto& element : value) {
                Json(element);
            }
            EndArray();
            return;
        case Kind::string:
            String(value.get_ref<const std::string&>());
            return;
        case Kind::boolean:
            Bool(value.get<bool>());
            return;
        case Kind::number_integer:
            Int(value.get<std::int64_t>());
            return;
        // Not sent through Int, because the value may exceed the signed range:
        // 18446744073709551615 would come out as -1.
        case Kind::number_unsigned: {
            BeforeValue();
            out_ += std::to_string(value.get<std::uint64_t>());
            return;
        }
        case Kind::number_float:
            Double(value.get<double>());
            return;
        // Binary and discarded values have no JSON form. They share the null below, so a name
        // already written still gets a value.
        case Kind::null:
        case Kind::binary:
        case Kind::discarded:
            break;
    }
    Null();
}

void JsonTextWriter::WriteQuoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_.push_back('"');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because as a negative char a byte from 0x80 up would pass the test for control
        // characters and never equal 0xC2 or 0xE2.
        auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out_ += "\\\"";
                continue;
            case '\\':
                out_ += "\\\\";
                continue;
            case '\b':
                out_ += "\\b";
                continue;
            case '\f':
                out_ += "\\f";
                continue;
            case '\n':
                out_ += "\\n";
                continue;
            case '\r':
                out_ += "\\r";
                continue;
            case '\t':
                out_ += "\\t";
                continue;
            default:
                break;
        }
        if (c < 0x20) {
            out_ += "\\u00";
            out_.push_back(kHex[c >> 4]);
            out_.push_back(kHex[c & 0xF]);
            continue;
        }
        // U+0085 (C2 85) and U+2028/U+2029 (E2 80 A8/A9) break some JavaScript readers.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            out_ += "\\u0085";
            // Together with the loop's own increment this passes both bytes; otherwise 0x85 would
            // follow the escape as a stray byte.
            ++i;
            continue;
        }
        // The length is tested before the later bytes are read, so a sequence cut off at the end
        // of the text is copied as it stands.
        if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out_ += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
            continue;
        }
        out_.push_back(static_cast<char>(c));
    }
    out_.push_back('"');
}

}  // namespace Quarn::Framework
