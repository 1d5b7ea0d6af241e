// RecordValues: the loosely typed values of the in-run record.
#include "framework/save/RecordValues.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "framework/values/NumberFormat.h"

namespace Quarn::Save {

namespace {

// A JSON integer literal that fits 64 bits (no fraction, no exponent).
std::optional<std::int64_t> WholeLiteral(std::string_view text) {
    std::int64_t parsed = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character it cannot use, so "12.5" and "1e3" parse as 12 and
    // 1, and only the end pointer shows that text is left over. An integer past 64 bits fails
    // through ec instead. In both cases the callers go on to parse the text as a float or double.
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

float SavedNumber::AsFloat() const {
    if (const auto* whole = std::get_if<std::int64_t>(&value_)) {
        return static_cast<float>(*whole);
    }
    return std::get<float>(value_);
}

std::int64_t SavedNumber::AsInt64() const {
    if (const auto* whole = std::get_if<std::int64_t>(&value_)) {
        return *whole;
    }
    // A float is exact as a double, so truncation works on the held value itself: 2.9 gives 2 and
    // -2.9 gives -2. NaN and the limits are dealt with before the cast, because converting a value
    // that int64_t cannot hold is undefined behaviour.
    const double value = std::trunc(static_cast<double>(std::get<float>(value_)));
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exact as a double; anything at or past it is held to the range.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // The lower test is strict, unlike the upper one, because -2^63 itself fits int64_t and may go
    // through the cast.
    if (value < -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

void WriteJsonValue(Framework::JsonTextWriter& writer, const SavedNumber& value) {
    if (value.IsWhole()) {
        writer.Int(value.AsInt64());
    } else {
        writer.Float(value.AsFloat());
    }
}

bool ReadJsonValue(Framework::JsonTextReader& reader, SavedNumber& value) {
    if (reader.Peek() != Framework::JsonKind::Number) {
        reader.ReportError("Expected a number");
        reader.Skip();
        return false;
    }
    const std::string_view text = reader.ReadNumberText();
    // Integers are tried first so that 16777217 stays exact. "1.5", "1e3" and an integer too long
    // for 64 bits fall through to the float.
    if (auto whole = WholeLiteral(text)) {
        value = SavedNumber(*whole);
        return true;
    }
    auto number = Framework::NumberFormat::ParseFloat(text);
    if (!number || !std::isfinite(*number)) {
        reader.ReportError("Value " + std::string(text) + " is out of range for a float");
        return false;
    }
    value = SavedNumber(*number);
    return true;
}

void WriteJsonValue(Framework::JsonTextWriter& writer, const ExtraValue& value) {
    std::visit(
        [&writer](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            // The branch is chosen per alternative at compile time, and the last one takes what is
            // left, which is std::string. A type added to Held needs its own branch before it.
            if constexpr (std::is_same_v<T, std::monostate>) {
                writer.Null();
            } else if constexpr (std::is_same_v<T, bool>) {
                writer.Bool(held);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                writer.Int(held);
            } else if constexpr (std::is_same_v<T, double>) {
                writer.Double(held);
            } else {
                writer.String(held);
            }
        },
        value.value);
}

bool ReadJsonValue(Framework::JsonTextReader& reader, ExtraValue& value) {
    switch (reader.Peek()) {
        case Framework::JsonKind::Null:
            reader.ReadNull();
            value = std::monostate{};
            return true;
        case Framework::JsonKind::Bool:
            value = reader.ReadBool();
            return true;
        case Framework::JsonKind::String:
            value = reader.ReadString();
            return true;
        case Framework::JsonKind::Number: {
            const std::string_view text = reader.ReadNumberText();
            if (auto whole = WholeLiteral(text)) {
                value = *whole;
                return true;
            }
            auto number = Framework::NumberFormat::ParseDouble(text);
            if (!number || !std::isfinite(*number)) {
                reader.ReportError("Value " + std::string(text) + " is out of range for a double");
                return false;
            }
            value = *number;
            return true;
        }
        default:
            break;
    }
    reader.ReportError("Expected a number, flag or text as a scroll's resume value");
    reader.Skip();
    return false;
}

std::int32_t FlagCounts::Get(std::string_view key) const {
    for (const auto& [name, count] : entries) {
        if (name == key) {
            return count;
        }
    }
    return 0;
}

void FlagCounts::Set(std::string_view key, std::int32_t count) {
    for (auto& [name, held] : entries) {
        if (name == key) {
            held = count;
            return;
        }
    }
    // A new key goes to the end. The order matters beyond display: entries are written in it, and
    // operator== compares it too.
    entries.emplace_back(std::string(key), count);
}

void WriteJsonValue(Framework::JsonTextWriter& writer, const FlagCounts& value) {
    writer.BeginObject();
    for (const auto& [name, count] : value.entries) {
        writer.Name(name);
        writer.Int(count);
    }
    writer.EndObject();
}

bool ReadJsonValue(Framework::JsonTextReader& reader, FlagCounts& value) {
    if (reader.Peek() != Framework::JsonKind::Object) {
        reader.ReportError("Expected an object of buff counts");
        reader.Skip();
        return false;
    }
    // Indexed while reading: a record from outside may hold any number of keys, and a search
    // per key would make the reading quadratic in them.
    std::unordered_map<std::string, std::size_t> index;
    // Entries already in value stay and are merged with what is read, so they must be indexed
    // before the first member arrives.
    for (std::size_t i = 0; i < value.entries.size(); ++i) {
        index.emplace(value.entries[i].first, i);
    }
    reader.BeginObject();
    std::string name;
    while (reader.NextMember(name)) {
        std::int32_t count = 0;
        // A count that cannot be read leaves the entries as they are, and the loop goes on instead
        // of giving up the whole object.
        if (!Framework::ReadJsonValue(reader, count)) {
            continue;
        }
        // The current size is the slot a new name is about to take. With {"a":1,"b":2,"a":3}, a
        // gets slot 0 and b slot 1; the second a is not inserted and finds slot 0, so the result
        // is a=3, b=2.
        auto [at, added] = index.emplace(name, value.entries.size());
        if (added) {
            value.entries.emplace_back(name, count);
        } else {
            value.entries[at->second].second = count;
        }
    }
    return true;
}

std::string MakeFlagBuffKey(std::string_view abilityKey, float value) {
    std::string key(abilityKey);
    key += flagBuffSplitSign;
    // The text must parse back to the same float, since SplitFlagBuffKey recovers the value from
    // it.
    key += Framework::NumberFormat::RoundTrip(value);
    return key;
}

FlagBuffKeyParts SplitFlagBuffKey(std::string_view key) {
    FlagBuffKeyParts parts;
    const std::size_t at = key.find(flagBuffSplitSign);
    if (at == std::string_view::npos) {
        parts.abilityKey = std::string(key);
        return parts;
    }
    parts.abilityKey = std::string(key.substr(0, at));
    // Everything after the first separator counts as value text. Text that does not parse leaves
    // value empty, just as a key without a separator does, so callers cannot tell the two apart by
    // value alone.
    parts.value = Framework::NumberFormat::ParseFloat(key.substr(at + flagBuffSplitSign.size()));
    return parts;
}

}  // namespace Quarn::Save
