// PlayerData: the sheet's field table and its by-name operations.
#include "run/PlayerData.h"

#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/Log.h"

namespace Quarn::Game {

// Changes, reads and resets the hero's attributes by ability key. GetBuffValue sorts a change by
// its key: talents go to GetTalent, lobby keys end there, health is scaled by HealRate, and the
// rest reaches AddValue with the add-or-multiply choice made by IsMultiplicative. AddValue finds
// the field through the table and acts on its stored type. The table and the list of multiplying
// keys both expand from the header's one field list, so a new attribute needs no second entry
// here.
QUARN_FIELD_TABLE(PlayerData, PlayerData::FieldRef, QUARN_PLAYER_DATA_FIELDS)

namespace {

// Effects of the lobby that travel as ability keys but have no attribute in a run.
constexpr std::array<std::string_view, 6> kLobbyOnlyKeys = {
    "System_Scroll",  "OfflineLimit",          "TalentPoint",
    "System_Enhance", "System_OfflineRevenue", "OfflineIncome"};
constexpr std::string_view kTalentPrefix = "Talent_";

// Yields the name for a FactorStat and an empty text for other types. This has to come from the
// declared type, because a FieldRef holds a factor as a plain float attribute and can no longer
// tell them apart.
#define QUARN_PLAYER_DATA_FACTOR_NAME(Type, Name, ...) \
    std::is_same_v<Type, FactorStat> ? std::string_view(#Name) : std::string_view(),
constexpr std::array kFactorNames = {QUARN_PLAYER_DATA_FIELDS(QUARN_PLAYER_DATA_FACTOR_NAME)};
#undef QUARN_PLAYER_DATA_FACTOR_NAME

// A whole number held by a double, when it is one that T can hold; the bounds are powers of
// two, exact in a double.
template <class T>
bool FitsWhole(double whole) {
    // The upper bound is written as -kLow and excluded because the largest 64-bit integer has no
    // exact double: it would round up to 2^63 and let that value through. For 32 bits, 2147483647
    // passes and 2147483648 does not.
    constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
    return std::isfinite(whole) && whole >= kLow && whole < -kLow;
}

// Integer sums and products wrap in two's complement rather than overflow undefined.
template <class T>
T WrappingApply(T old, T value, bool multiply) {
    using U = std::make_unsigned_t<T>;
    // For example, 2147483647 + 1 becomes -2147483648 in a 32-bit attribute.
    const U a = static_cast<U>(old);
    const U b = static_cast<U>(value);
    return static_cast<T>(multiply ? static_cast<U>(a * b) : static_cast<U>(a + b));
}

// A numeric key value as a 32-bit integer: integers as they are, floats rounded half to even.
bool ToInt32(const BuffValue& value, std::int32_t& out) {
    double number = 0.0;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        out = *i;
        return true;
    } else if (const auto* l = std::get_if<std::int64_t>(&value)) {
        number = static_cast<double>(*l);
        if (*l < std::numeric_limits<std::int32_t>::min() ||
            *l > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        out = static_cast<std::int32_t>(*l);
        return true;
    } else if (const auto* f = std::get_if<float>(&value)) {
        // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
        number = std::nearbyint(static_cast<double>(*f));
    } else {
        number = std::nearbyint(std::get<double>(value));
    }
    if (!FitsWhole<std::int32_t>(number)) {
        return false;
    }
    out = static_cast<std::int32_t>(number);
    return true;
}

std::string_view KindName(const BuffValue& value) {
    // The names must stay in the order of BuffValue's alternatives, since the variant's index
    // picks one.
    constexpr std::array<std::string_view, 4> kNames = {"float", "int", "long", "double"};
    return kNames[value.index()];
}

}  // namespace

std::string PlayerData::MismatchMessage(std::string_view key) {
    return "Attribute with name '" + std::string(key) +
           "' does not exist or does not match the expected type";
}

std::vector<std::string> PlayerData::GetAllAttribute() {
    std::vector<std::string> names;
    for (const auto& field : Fields().Fields()) {
        names.emplace_back(field.name);
    }
    names.emplace_back();
    return names;
}

bool PlayerData::IsMultiplicative(std::string_view key) {
    for (std::string_view name : kFactorNames) {
        // Without the test for empty names, an empty key would match the blanks left by non-factor
        // attributes and count as multiplying.
        if (!name.empty() && name == key) {
            return true;
        }
    }
    return false;
}

void PlayerData::ResetValue() {
    for (const auto& field : Fields().Fields()) {
        std::visit(
            [](auto attribute) {
                // The variant can also hold std::monostate, which has no Reset, so the call must
                // be compiled for pointers only.
                if constexpr (std::is_pointer_v<decltype(attribute)>) {
                    attribute->Reset();
                }
            },
            field.ref(*this));
    }
}

void PlayerData::AddValue(std::string_view key, BuffValue value, bool multiply) {
    // A factor arrives here as an ordinary float attribute, so the caller must pass multiply
    // correctly: 0.5 on a factor at 0.8 gives 0.4 when multiplied but 1.3 when added.
    FieldRef ref = Fields().RefByName(*this, key);
    if (auto** attribute = std::get_if<IntStat*>(&ref)) {
        std::int32_t number = 0;
        if (!ToInt32(value, number)) {
            Engine::Log::Error("PlayerData: '{}' takes a 32-bit integer, refused the {} given", key,
                               KindName(value));
            return;
        }
        (*attribute)->SetValue(WrappingApply((*attribute)->Value(), number, multiply));
    } else if (auto** attribute = std::get_if<FloatStat*>(&ref)) {
        // Unlike the integer branch above, nothing is converted here: even a whole number is
        // refused unless it comes as a float.
        const auto* number = std::get_if<float>(&value);
        if (number == nullptr) {
            Engine::Log::Error("PlayerData: '{}' takes a float, refused the {} given", key,
                               KindName(value));
            return;
        }
        const float old = (*attribute)->Value();
        (*attribute)->SetValue(multiply ? old * *number : old + *number);
    } else if (auto** attribute = std::get_if<LongStat*>(&ref)) {
        const auto* number = std::get_if<std::int64_t>(&value);
        if (number == nullptr) {
            Engine::Log::Error("PlayerData: '{}' takes a 64-bit integer, refused the {} given", key,
                               KindName(value));
            return;
        }
        (*attribute)->SetValue(WrappingApply((*attribute)->Value(), *number, multiply));
    } else {
        Engine::Log::Error("{}", MismatchMessage(key));
    }
}

void PlayerData::GetBuffValue(std::string_view key, BuffValue value,
                              const std::vector<std::shared_ptr<const TalentConfig>>& talents) {
    // The bare prefix is not a talent key; it falls through to AddValue, which reports it as
    // unknown.
    if (key.size() > kTalentPrefix.size() && key.starts_with(kTalentPrefix)) {
        GetTalent(key, value, talents);
        return;
    }
    // These keys must be dropped before AddValue, which would log an error for each because the
    // sheet has no such attribute.
    for (std::string_view lobbyKey : kLobbyOnlyKeys) {
        if (key == lobbyKey) {
            return;
        }
    }
    if (key == "Health") {
        // Healing is scaled by the heal rate in float, then rounded half to even.
        std::int64_t amount = 0;
        if (const auto* l = std::get_if<std::int64_t>(&value)) {
            amount = *l;
        } else if (value.index() == 0 || value.index() == 3) {
            const double whole =
                std::trunc(value.index() == 0 ? std::get<float>(value) : std::get<double>(value));
            if (!FitsWhole<std::int64_t>(whole)) {
                Engine::Log::Error("PlayerData: health of {} is out of range, ignored", whole);
                return;
            }
            amount = static_cast<std::int64_t>(whole);
        }
        // A fraction is cut before scaling: 3.9 at a heal rate of 1.5 counts as 3, scales to 4.5
        // and adds 4.
        const float scaled = HealRate.Value() * static_cast<float>(amount);
        const double rounded = std::nearbyint(static_cast<double>(scaled));
        // Checked a second time because the heal rate can push an amount that fitted out of range.
        if (!FitsWhole<std::int64_t>(rounded)) {
            Engine::Log::Error("PlayerData: scaled health of {} is out of range, ignored", scaled);
            return;
        }
        // Health takes only 64-bit values, hence the cast. Going straight to AddValue also keeps
        // the heal rate from being applied twice.
        AddValue(key, static_cast<std::int64_t>(rounded), false);
        return;
    }
    AddValue(key, value, IsMultiplicative(key));
}

std::int32_t PlayerData::GetIntValue(std::string_view key) {
    FieldRef ref = Fields().RefByName(*this, key);
    if (auto** attribute = std::get_if<IntStat*>(&ref)) {
        return (*attribute)->Value();
    }
    if (auto** attribute = std::get_if<FloatStat*>(&ref)) {
        // Reading truncates while adding to an integer attribute rounds: 2.7 reads as 2 here, but
        // ToInt32 turns it into 3. The range test must precede the cast, which is undefined for a
        // value that does not fit.
        const double whole = std::trunc(static_cast<double>((*attribute)->Value()));
        if (!FitsWhole<std::int32_t>(whole)) {
            Engine::Log::Error("PlayerData: '{}' of {} is no 32-bit integer, read as 0", key,
                               (*attribute)->Value());
            return 0;
        }
        return static_cast<std::int32_t>(whole);
    }
    throw std::invalid_argument(MismatchMessage(key));
}

}  // namespace Quarn::Game
