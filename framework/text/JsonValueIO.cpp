// JsonValueIO: the save text's JSON form of plain values, lists and nullable records.
#include "framework/text/JsonValueIO.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "framework/values/NumberFormat.h"

namespace Quarn::Framework {

namespace {

// The source text of a number, or of a string holding one; nothing for other kinds.
std::optional<std::string> NumericText(JsonTextReader& reader) {
    // Other kinds are left unread, which is why callers follow an empty result with Skip.
    JsonKind kind = reader.Peek();
    if (kind == JsonKind::Number) {
        return std::string(reader.ReadNumberText());
    }
    if (kind == JsonKind::String) {
        return reader.ReadString();
    }
    return std::nullopt;
}

// Declared ahead for ReadInteger, which falls back on it whenever its quick parse does not settle
// the value.
template <class Int>
bool ReadIntegerText(JsonTextReader& reader, const std::string& text, Int& value,
                     const char* typeName);

template <class Int>
bool ReadInteger(JsonTextReader& reader, Int& value, const char* typeName) {
    JsonKind kind = reader.Peek();
    if (kind != JsonKind::Number && kind != JsonKind::String) {
        reader.ReportError(std::string("Expected a number for ") + typeName);
        // Nothing has been read yet at this point, so the value has to be passed over for the
        // reader to go on with what follows it.
        reader.Skip();
        return false;
    }
    if (kind == JsonKind::Number) {
        // The common case, a plain integer, without copying its text.
        std::string_view number = reader.ReadNumberText();
        std::int64_t parsed = 0;
        auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed);
        // from_chars stops at the first character it cannot use: 12.0 parses as 12 with ptr at the
        // point. The ptr test sends such a text to the slower path instead of taking its beginning
        // for the whole.
        if (ec == std::errc() && ptr == number.data() + number.size() &&
            parsed >= std::numeric_limits<Int>::min() &&
            parsed <= std::numeric_limits<Int>::max()) {
            value = static_cast<Int>(parsed);
            return true;
        }
        // No error is reported yet. The second parse either accepts the text, as with 12.0, or
        // words the error, as with 3000000000 for a 32-bit target.
        return ReadIntegerText(reader, std::string(number), value, typeName);
    }
    return ReadIntegerText(reader, reader.ReadString(), value, typeName);
}

template <class Int>
bool ReadIntegerText(JsonTextReader& reader, const std::string& text, Int& value,
                     const char* typeName) {
    if (auto integer = NumberFormat::ParseInt64(text)) {
        // Matters for the 32-bit target: 3000000000 is a valid 64-bit integer but is refused here
        // as out of range. For the 64-bit target the test always holds.
        if (*integer >= std::numeric_limits<Int>::min() &&
            *integer <= std::numeric_limits<Int>::max()) {
            value = static_cast<Int>(*integer);
            return true;
        }
        reader.ReportError("Value " + text + " is out of range for " + typeName);
        return false;
    }
    // "12.0" and "1E3" are whole numbers too.
    // The range is checked on the exact value: 2^63 rounds to INT64_MAX as a double.
    std::optional<Decimal> exact;
    // Parse fails in two ways: it throws for a number too large for Decimal, reported as a range
    // error, and gives an empty result for a text it cannot read, which ends in the conversion
    // error at the bottom.
    try {
        exact = Decimal::Parse(text);
    } catch (const DecimalOverflow&) {
        reader.ReportError("Value " + text + " is out of range for " + typeName);
        return false;
    }
    // Accepts only whole values: 12.0 truncates to 12, which equals it, while 12.5 truncates to
    // 12, differs, and falls through to the conversion error.
    if (exact && Decimal::Truncate(*exact) == *exact) {
        // The 64-bit bounds are tested before ToInt64, so that the conversion only meets values
        // that fit. The narrower bounds follow: 1E10 passes here but fails below for a 32-bit
        // target.
        if (*exact >= Decimal(std::numeric_limits<std::int64_t>::min()) &&
            *exact <= Decimal(std::numeric_limits<std::int64_t>::max())) {
            const std::int64_t whole = exact->ToInt64();
            if (whole >= std::numeric_limits<Int>::min() &&
                whole <= std::numeric_limits<Int>::max()) {
                value = static_cast<Int>(whole);
                return true;
            }
        }
        reader.ReportError("Value " + text + " is out of range for " + typeName);
        return false;
    }
    reader.ReportError("Could not convert '" + text + "' to " + typeName);
    return false;
}

}  // namespace

void WriteJsonValue(JsonTextWriter& writer, const RawJson& value) {
    // A RawJson that was never filled holds "null", so it still writes a valid value.
    writer.Raw(value.text);
}

bool ReadJsonValue(JsonTextReader& reader, RawJson& value) {
    // There is no test of the kind and no failure result: the value's text is copied whatever it
    // holds.
    value.text = std::string(reader.ReadRawValue());
    return true;
}

bool MemberNameMatches(std::string_view actual, std::string_view expected) {
    if (actual == expected) {
        return true;
    }
    // Case is folded byte by byte, which never changes the length, so texts of unequal length
    // cannot match. It also lets the loop index both texts with one counter.
    if (actual.size() != expected.size()) {
        return false;
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // The casts are needed because tolower is undefined for negative values other than EOF. In
        // the default "C" locale only A to Z are folded, so the bytes of other letters must be
        // equal.
        if (std::tolower(static_cast<unsigned char>(actual[i])) !=
            std::tolower(static_cast<unsigned char>(expected[i]))) {
            return false;
        }
    }
    return true;
}

void WriteJsonValue(JsonTextWriter& writer, bool value) {
    writer.Bool(value);
}
void WriteJsonValue(JsonTextWriter& writer, std::int32_t value) {
    // Widening to 64 bits loses nothing, so both integer widths share one writer method.
    writer.Int(value);
}
void WriteJsonValue(JsonTextWriter& writer, std::int64_t value) {
    writer.Int(value);
}
void WriteJsonValue(JsonTextWriter& writer, float value) {
    writer.Float(value);
}
void WriteJsonValue(JsonTextWriter& writer, double value) {
    writer.Double(value);
}
void WriteJsonValue(JsonTextWriter& writer, const Decimal& value) {
    writer.DecimalValue(value);
}
void WriteJsonValue(JsonTextWriter& writer, const DateTime& value) {
    writer.DateTimeValue(value);
}
void WriteJsonValue(JsonTextWriter& writer, const std::string& value) {
    writer.String(value);
}

void WriteJsonValue(JsonTextWriter& writer, const NullableText& value) {
    // An absent text becomes null and an empty one "", so the two stay distinct when read back as
    // NullableText.
    if (value) {
        writer.String(*value);
    } else {
        writer.Null();
    }
}

bool ReadJsonValue(JsonTextReader& reader, bool& value) {
    JsonKind kind = reader.Peek();
    if (kind == JsonKind::Bool) {
        value = reader.ReadBool();
        return true;
    }
    if (kind == JsonKind::Number) {
        std::string_view text = reader.ReadNumberText();
        // Any nonzero number is true: 0 and 0.0 give false, 2 and -0.5 give true. A number text
        // that ParseDouble refuses counts as zero and gives false without an error.
        value = NumberFormat::ParseDouble(text).value_or(0.0) != 0.0;
        return true;
    }
    if (kind == JsonKind::String) {
        std::string text = reader.ReadString();
        // Only these spellings are accepted in a string. "TRUE" and "1" are errors, although the
        // bare number 1 is read as true.
        if (text == "true" || text == "True") {
            value = true;
            return true;
        }
        if (text == "false" || text == "False") {
            value = false;
            return true;
        }
        reader.ReportError("Could not convert '" + text + "' to a boolean");
        // No Skip here or after other failed conversions of a text: the value has already been
        // read, and skipping would drop the one after it.
        return false;
    }
    reader.ReportError("Expected a boolean");
    reader.Skip();
    return false;
}

bool ReadJsonValue(JsonTextReader& reader, std::int32_t& value) {
    return ReadInteger(reader, value, "a 32-bit integer");
}

bool ReadJsonValue(JsonTextReader& reader, std::int64_t& value) {
    return ReadInteger(reader, value, "a 64-bit integer");
}

bool ReadJsonValue(JsonTextReader& reader, double& value) {
    auto text = NumericText(reader);
    if (!text) {
        reader.ReportError("Expected a number");
        reader.Skip();
        return false;
    }
    auto parsed = NumberFormat::ParseDouble(*text);
    if (!parsed) {
        reader.ReportError("Could not convert '" + *text + "' to a number");
        return false;
    }
    value = *parsed;
    return true;
}

bool ReadJsonValue(JsonTextReader& reader, float& value) {
    // Kind tests and error reports are left to the double overload. Reading into a local keeps the
    // caller's value untouched when that fails.
    double wide = 0.0;
    if (!ReadJsonValue(reader, wide)) {
        return false;
    }
    value = static_cast<float>(wide);
    return true;
}

bool ReadJsonValue(JsonTextReader& reader, Decimal& value) {
    auto text = NumericText(reader);
    if (!text) {
        reader.ReportError("Expected a decimal number");
        reader.Skip();
        return false;
    }
    try {
        if (auto parsed = Decimal::Parse(*text)) {
            value = *parsed;
            return true;
        }
    } catch (const DecimalOverflow&) {
        // A number too large for Decimal gets its own message; a text that is no number gives an
        // empty result and reaches the conversion error below.
        reader.ReportError("Decimal value " + *text + " is out of range");
        return false;
    }
    reader.ReportError("Could not convert '" + *text + "' to a decimal");
    return false;
}

bool ReadJsonValue(JsonTextReader& reader, DateTime& value) {
    // Null is refused like every other kind that is not a string, so the target keeps its earlier
    // date-time.
    if (reader.Peek() != JsonKind::String) {
        reader.ReportError("Expected a date-time text");
        reader.Skip();
        return false;
    }
    std::string text = reader.ReadString();
    if (auto parsed = DateTime::ParseIso(text)) {
        value = *parsed;
        return true;
    }
    reader.ReportError("Could not convert '" + text + "' to a date-time");
    return false;
}

bool ReadJsonValue(JsonTextReader& reader, std::string& value) {
    NullableText text;
    if (!ReadJsonValue(reader, text)) {
        return false;
    }
    // A plain string cannot be absent, so null is read as empty text and would be written back as
    // "". Numbers and booleans are converted by the NullableText overload.
    value = text.value_or(std::string());
    return true;
}

bool ReadJsonValue(JsonTextReader& reader, NullableText& value) {
    switch (reader.Peek()) {
        case JsonKind::Null:
            reader.ReadNull();
            value.reset();
            return true;
        case JsonKind::String:
            value = reader.ReadString();
            return true;
        case JsonKind::Number:
            // The number's source text is kept, not its value, so 1.50 stays "1.50".
            value = std::string(reader.ReadNumberText());
            return true;
        case JsonKind::Bool:
            // Capitalised, unlike JSON's own true and false. The boolean reader above accepts both
            // spellings, so such a text can still be read as a boolean.
            value = reader.ReadBool() ? "True" : "False";
            return true;
        default:
            break;
    }
    reader.ReportError("Expected a text");
    reader.Skip();
    return false;
}

}  // namespace Quarn::Framework
