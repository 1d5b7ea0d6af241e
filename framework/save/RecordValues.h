// RecordValues: the loosely typed values of the in-run record (numbers that keep their form,
// scroll resume values, the buff counts).
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/values/FieldTable.h"

namespace Quarn::Save {

/// A numeric member of the record that holds either a float or a whole number. The hero's
/// integer attributes go through the record as whole numbers, so a health above 2^24 is not
/// rounded to the nearest float on the way; a value written as a float (by this game's earlier
/// records, or for a float attribute) stays a float and is written back in the same form.
class SavedNumber {
public:
    SavedNumber() = default;
    SavedNumber(float value) : value_(value) {}                                    // NOLINT
    SavedNumber(std::int64_t value) : value_(value) {}                             // NOLINT
    SavedNumber(std::int32_t value) : value_(static_cast<std::int64_t>(value)) {}  // NOLINT

    /// Whether it holds a whole number (as opposed to a float).
    bool IsWhole() const { return std::holds_alternative<std::int64_t>(value_); }
    /// The value as a float (a whole number rounded to the nearest float).
    float AsFloat() const;
    /// The value as a whole number: a float truncated toward zero and held to the 64-bit range
    /// (NaN gives 0).
    std::int64_t AsInt64() const;

    friend bool operator==(const SavedNumber&, const SavedNumber&) = default;

private:
    std::variant<float, std::int64_t> value_{0.0f};
};

void WriteJsonValue(Framework::JsonTextWriter& writer, const SavedNumber& value);
/// An integer literal gives a whole number, any other JSON number a float; anything else is
/// reported on the reader.
bool ReadJsonValue(Framework::JsonTextReader& reader, SavedNumber& value);

/// One value of a scroll's resume state: none, a flag, a whole number, another number or a
/// text. Whole numbers come back as 64-bit integers and other numbers as doubles, however the
/// scroll handed them over.
struct ExtraValue {
    using Held = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
    Held value;

    ExtraValue() = default;
    template <class T>
    requires std::constructible_from<Held, T> ExtraValue(T&& held)
        : value(std::forward<T>(held)) {}  // NOLINT

    friend bool operator==(const ExtraValue&, const ExtraValue&) = default;
};

void WriteJsonValue(Framework::JsonTextWriter& writer, const ExtraValue& value);
/// Objects and arrays are no resume values: reported on the reader.
bool ReadJsonValue(Framework::JsonTextReader& reader, ExtraValue& value);

/// The counts of picked-up buffs, keyed "<ability key>@<value text>", in the order they were
/// first received. Written as a JSON object of text to integer.
struct FlagCounts {
    std::vector<std::pair<std::string, std::int32_t>> entries;

    /// The count of a key, or 0.
    std::int32_t Get(std::string_view key) const;
    /// Sets a key's count, keeping its place when it is already there.
    void Set(std::string_view key, std::int32_t count);

    friend bool operator==(const FlagCounts&, const FlagCounts&) = default;
};

void WriteJsonValue(Framework::JsonTextWriter& writer, const FlagCounts& value);
/// A key given twice keeps its first place and its last count.
bool ReadJsonValue(Framework::JsonTextReader& reader, FlagCounts& value);

/// The separator of a buff count's key.
inline constexpr std::string_view flagBuffSplitSign = "@";

/// The key under which a buff of this ability key and value is counted: the key, "@" and the
/// float's shortest invariant text.
std::string MakeFlagBuffKey(std::string_view abilityKey, float value);

/// A buff count's key taken apart: the ability key, and its value when the value text is a
/// number.
struct FlagBuffKeyParts {
    std::string abilityKey;
    std::optional<float> value;
};
/// Splits at the first separator; a key without one is all ability key and no value.
FlagBuffKeyParts SplitFlagBuffKey(std::string_view key);

}  // namespace Quarn::Save

namespace Quarn::Save {

/// A record member that may be absent (JSON null): the buff counts, the weapon cooldowns.
template <class T>
concept NullableRecordValue = Framework::FieldRecord<T> || std::same_as<T, FlagCounts>;

template <NullableRecordValue T>
void WriteJsonValue(Framework::JsonTextWriter& writer, const std::optional<T>& value) {
    if (!value) {
        writer.Null();
        return;
    }
    using Framework::WriteJsonValue;
    WriteJsonValue(writer, *value);
}

template <NullableRecordValue T>
bool ReadJsonValue(Framework::JsonTextReader& reader, std::optional<T>& value) {
    if (reader.Peek() == Framework::JsonKind::Null) {
        reader.ReadNull();
        value.reset();
        return true;
    }
    T fresh{};
    using Framework::ReadJsonValue;
    if (!ReadJsonValue(reader, fresh)) {
        return false;
    }
    value = std::move(fresh);
    return true;
}

}  // namespace Quarn::Save
