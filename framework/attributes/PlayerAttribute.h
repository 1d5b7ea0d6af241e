// PlayerAttribute: the observable holder of one player value, with change events.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "framework/attributes/AttributeValueTraits.h"
#include "framework/text/JsonValueIO.h"

namespace Quarn::Framework {

/// The one fixed mask of in-memory integer values; never persisted, logged or shown.
inline constexpr std::int32_t kAttributeMask = static_cast<std::int32_t>(0x9E3779B9u);

/// An observable holder of one value: the building block of all player state (the save
/// record's fields, the elements of attribute maps, the hero's in-run sheet).
///
/// Assigning `SetValue` stores first, then raises `OnValueDiff` (new minus old, numeric kinds,
/// only when it has handlers) and `OnValueUpdated` (the new value). The integer kinds have no
/// equality test, so assigning the held value again still raises both; the other kinds raise
/// nothing when the value equals the held one by the kind's rule (`AttributeValueTraits`). A
/// handler on `OnValueDiff` of a kind without a difference (bool, date-time, text) makes every
/// changing assignment fail with "Type {0} is not supported" before the store.
///
/// Integer values are held XOR-masked with `kAttributeMask` (sign-extended for 64 bits), so the
/// plain number never sits in memory; the save text always carries the plain value.
///
/// An attribute has reference identity (its owner creates it once and subscribers register on
/// it), so it cannot be copied. Main thread only.
template <class T>
class PlayerAttribute {
    using Traits = AttributeValueTraits<T>;

public:
    /// The only constructor: `initialValue` is the current and the constructor value.
    explicit PlayerAttribute(T initialValue) : magicNum(kAttributeMask) {
        rawValue = Encode(initialValue);
        defaultValue = rawValue;
    }
    PlayerAttribute(const PlayerAttribute&) = delete;
    PlayerAttribute& operator=(const PlayerAttribute&) = delete;
    ~PlayerAttribute() = default;

    /// The current (unmasked) value.
    T Value() const { return Decode(rawValue); }
    /// Reads the value.
    operator T() const { return Value(); }
    /// Assigns and notifies (see the class comment).
    void SetValue(T value) {
        if constexpr (Traits::kMasked) {
            T old = Decode(rawValue);
            rawValue = Encode(value);
            if (!OnValueDiff.Empty()) {
                OnValueDiff.Invoke(Traits::Subtract(value, old));
            }
            if (!OnValueUpdated.Empty()) {
                OnValueUpdated.Invoke(value);
            }
        } else {
            if (Traits::Same(rawValue, value)) {
                return;
            }
            const bool diffWanted = !OnValueDiff.Empty();
            T diff{};
            if (diffWanted) {
                diff = Traits::Subtract(value, rawValue);
            }
            rawValue = value;
            if (diffWanted) {
                OnValueDiff.Invoke(diff);
            }
            if (!OnValueUpdated.Empty()) {
                OnValueUpdated.Invoke(value);
            }
        }
    }
    /// Assigns through `SetValue`.
    PlayerAttribute& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }
    /// Puts the constructor value back, raising no event.
    void Reset() { rawValue = defaultValue; }
    /// The standard text of the current value.
    std::string ToString() const { return Traits::ToText(Value()); }

    /// Raised with (new - old) after a change; numeric kinds only.
    Engine::Event<T> OnValueDiff;
    /// Raised with the new value after every accepted assignment.
    Engine::Event<T> OnValueUpdated;

protected:
    /// A held 32-bit value unmasked.
    static std::int32_t UnsafeDecodeInt(std::int32_t encrypted) {
        return encrypted ^ kAttributeMask;
    }
    /// A held 64-bit value unmasked (the mask sign-extended).
    static std::int64_t UnsafeDecodeLong(std::int64_t encrypted) {
        return encrypted ^ static_cast<std::int64_t>(kAttributeMask);
    }

    T rawValue{};
    T defaultValue{};
    std::int32_t magicNum;

private:
    static T Encode(const T& value) {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            return UnsafeDecodeInt(value);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return UnsafeDecodeLong(value);
        } else {
            return value;
        }
    }
    static T Decode(const T& held) { return Encode(held); }  // XOR is its own inverse
};

/// An attribute is written as {"Value": v} with the plain value.
template <class T>
void WriteJsonValue(JsonTextWriter& writer, const PlayerAttribute<T>& attribute) {
    writer.BeginObject();
    writer.Name("Value");
    WriteJsonValue(writer, attribute.Value());
    writer.EndObject();
}

/// Reads an attribute object {"Value": v} and hands the value to assign; other members are
/// ignored, null changes nothing. False when no value was assigned.
template <class T, class Assign>
bool ReadAttributeObject(JsonTextReader& reader, Assign&& assign) {
    JsonKind kind = reader.Peek();
    if (kind == JsonKind::Null) {
        reader.ReadNull();
        return false;
    }
    if (kind != JsonKind::Object) {
        reader.ReportError("Expected an attribute object");
        reader.Skip();
        return false;
    }
    bool assigned = false;
    reader.BeginObject();
    std::string name;
    while (reader.NextMember(name)) {
        if (MemberNameMatches(name, "Value")) {
            T value{};
            if (ReadJsonValue(reader, value)) {
                assign(std::move(value));
                assigned = true;
            }
        } else {
            reader.Skip();
        }
    }
    return assigned;
}

/// Reads {"Value": v} into an existing attribute through its setter (its constructor value
/// stays, so `Reset` still returns it).
template <class T>
bool ReadJsonValue(JsonTextReader& reader, PlayerAttribute<T>& attribute) {
    return ReadAttributeObject<T>(
        reader, [&attribute](T&& value) { attribute.SetValue(std::move(value)); });
}

}  // namespace Quarn::Framework
