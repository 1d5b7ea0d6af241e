// PlayerAttributeWithLog: a player attribute for currencies, changed only with a logged reason.
#pragma once

#include <string>
#include <string_view>

#include "framework/attributes/GameSaveDeserializationContext.h"
#include "framework/attributes/PlayerAttribute.h"
#include "framework/attributes/ResourceEventReporter.h"
#include "framework/vocab/LogEnums.h"

namespace Quarn::Framework {

/// The player attribute of currencies and counted resources. It changes only through `Add` and
/// `Set`, each with a reason, and each change is first reported as one analytics resource
/// event (gain or spend, the bound field name, the magnitude as a float, the reason); the log
/// always goes out before the store, so a store that fails afterwards leaves the event sent.
///
/// Assigning the value directly is refused with an `InvalidOperationError`, except while the
/// calling thread reads a save text (`GameSaveDeserializationContext`), which is how a stored
/// value gets in without being counted as a gain. The direct setter is also deprecated, so game
/// code that calls it does not compile. Through a reference to the plain `PlayerAttribute`,
/// and through `SetRawValue`, the unguarded setter stays reachable, as the save reader needs.
///
/// The bind name (the save field's name under which changes are logged) is absent until the
/// save record binds it after creating or reading the record.
template <class T>
class PlayerAttributeWithLog : public PlayerAttribute<T> {
    using Base = PlayerAttribute<T>;
    using Traits = AttributeValueTraits<T>;

public:
    /// Constructs exactly as the plain attribute; the bind name stays absent.
    explicit PlayerAttributeWithLog(T initialValue) : Base(std::move(initialValue)) {}

    /// The current value.
    T Value() const { return Base::Value(); }

    /// Direct assignment: only while a save text is read on this thread.
    [[deprecated("change a logged attribute through Add() or Set()")]] void SetValue(T value) {
        GuardedSet(std::move(value));
    }

    /// Adds a signed amount and logs it; zero changes and logs nothing. Integer sums stop at the
    /// kind's range instead of wrapping around.
    void Add(T amount, std::string_view reason) {
        RequireArithmetic();
        int sign = Traits::Sign(amount);
        if (sign == 0) {
            return;
        }
        Report(sign, Traits::MagnitudeAsFloat(amount), reason);
        SetRawValue(Traits::SaturatingSum(Value(), amount));
    }
    /// Adds with a reason sent by its name.
    void Add(T amount, Log::ResourceReason reason) {
        Add(std::move(amount), Log::ToString(reason));
    }

    /// Sets an absolute value and logs the difference; an equal value is stored without a log
    /// (integer kinds still raise their events).
    void Set(T value, std::string_view reason) {
        RequireArithmetic();
        T difference = Traits::Subtract(value, Value());
        int sign = Traits::Sign(difference);
        if (sign != 0) {
            Report(sign, Traits::MagnitudeAsFloat(difference), reason);
        }
        SetRawValue(std::move(value));
    }
    /// Sets with a reason sent by its name.
    void Set(T value, Log::ResourceReason reason) { Set(std::move(value), Log::ToString(reason)); }

    /// The name changes are logged under; absent until bound.
    const NullableText& BindName() const { return _bindName; }
    /// Binds the name (the save record does this for each of its logged fields).
    void SetBindName(std::string name) { _bindName = std::move(name); }

    /// The guarded assignment used by the save reader: allowed only while deserializing.
    void GuardedSet(T value) {
        if (!GameSaveDeserializationContext::IsDeserializing) {
            throw InvalidOperationError(
                "Do not set Value of a logged attribute directly; change it through Add() / "
                "Set(). Field: " +
                _bindName.value_or(std::string()));
        }
        Base::SetValue(std::move(value));
    }

protected:
    /// Assigns through the plain attribute's setter, with its events and no log.
    void SetRawValue(T value) { Base::SetValue(std::move(value)); }

private:
    static void RequireArithmetic() {
        if constexpr (!Traits::kNumeric) {
            throw InvalidOperationError(std::string("Type ") + Traits::TypeName() +
                                        " is not supported");
        }
    }
    void Report(int sign, float magnitude, std::string_view reason) const {
        ResourceEventReporter::Report(
            sign > 0 ? Log::ResourceFlow::Source : Log::ResourceFlow::Sink,
            _bindName.value_or(std::string()), magnitude, reason);
    }

    NullableText _bindName;
};

/// A logged attribute is written like any attribute, {"Value": v}.
template <class T>
void WriteJsonValue(JsonTextWriter& writer, const PlayerAttributeWithLog<T>& attribute) {
    WriteJsonValue(writer, static_cast<const PlayerAttribute<T>&>(attribute));
}

/// Reads {"Value": v} through the guarded setter: accepted only while deserializing.
template <class T>
bool ReadJsonValue(JsonTextReader& reader, PlayerAttributeWithLog<T>& attribute) {
    return ReadAttributeObject<T>(
        reader, [&attribute](T&& value) { attribute.GuardedSet(std::move(value)); });
}

}  // namespace Quarn::Framework
