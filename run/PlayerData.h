// PlayerData: the hero's in-run sheet of named attributes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "framework/attributes/PlayerAttribute.h"
#include "framework/values/FieldTable.h"

namespace Quarn::Game {

// Every attribute of the sheet, once: X(Type, Name, default). The name is the ability or
// resource key that names the attribute everywhere (buffs, scrolls, buy buttons).
#define QUARN_PLAYER_DATA_FIELDS(X) X(Framework::PlayerAttribute<std::int64_t>, InGameGold, 0)

/// The hero's attribute sheet for one run: public attributes named by their ability or resource
/// keys, reached by name through the field table. The set of field names also decides which
/// currency names are run currencies for the buy buttons. Created by the run manager from the
/// save at each start-up; lives as long as its run.
///
/// This first version holds the run's gold (`InGameGold`); the run subsystem completes the sheet.
class PlayerData {
public:
    using FieldRef =
        std::variant<std::monostate, Framework::PlayerAttribute<std::int32_t>*,
                     Framework::PlayerAttribute<std::int64_t>*, Framework::PlayerAttribute<float>*>;

    QUARN_PLAYER_DATA_FIELDS(QUARN_FIELD_MEMBER)

    /// The field table: names in declaration order, by-name lookup, JSON form.
    static const Framework::FieldTable<PlayerData, FieldRef>& Fields();

    /// Whether the sheet has an attribute of that exact name.
    static bool HasAttribute(std::string_view name) { return Fields().Find(name) != nullptr; }

    /// The attribute of that exact name holding a T; throws std::invalid_argument when there is
    /// no such field or it holds another type.
    template <class T>
    Framework::PlayerAttribute<T>& GetAttribute(std::string_view name) {
        FieldRef ref = Fields().RefByName(*this, name);
        if (auto** attribute = std::get_if<Framework::PlayerAttribute<T>*>(&ref)) {
            return **attribute;
        }
        throw std::invalid_argument("Attribute with name '" + std::string(name) +
                                    "' does not exist or does not match the expected type");
    }
};

}  // namespace Quarn::Game
