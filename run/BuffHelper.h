// BuffHelper: the text of a stat change, as every stat screen shows it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/vocab/AbilityBuffData.h"

namespace Quarn::Game {

/// Turns an ability key and its value into the text the player reads: the localized name of
/// the ability ("Ability_" + key), or of the item for an item key ("Item_..."), followed by the
/// value in the display format of the key's family. Also scales a buff by a count. No state;
/// never fails on a key it does not know. Main thread only (the localization is).
class BuffHelper {
public:
    /// Whether the key names an item: at least 5 characters, the first five "Item_".
    static bool IsItem(std::string_view key);

    /// The display name: the localized "Ability_" + key, or the localized key itself for an
    /// item key ("" when the lookup gives an empty text).
    static std::string GetBuffString(std::string_view key);
    /// An item key: its localized name alone; any other key: the localized "Ability_" + key,
    /// a blank and the value text.
    static std::string GetBuffString(std::string_view key, float value);
    /// The same with the record's key and value.
    static std::string GetBuffString(const AbilityBuffData& buff);

    /// The value text of an ability key without the ability's name. Rates show as signed
    /// percentages ("+12.5%"), the defence and cooldown multipliers as the percentage they take
    /// off ("-10%", or "+20%" for the normal attack's cooldown), whole-percent keys rounded to
    /// even ("+12%"), the format keys "NoPlus" ("5.2%") and "defaultNoPlus" ("1.9k") unsigned,
    /// item keys as nothing, and every other key as a signed short quantity ("+1.9k").
    static std::string GetBuffStringWithoutName(std::string_view abilityName, float value);

    /// The value scaled by a count: the four reducing multipliers (the normal attack's and
    /// skills' cooldowns, the defence and revive defence) as 1 - (1 - value) x times, every
    /// other key as value x times.
    static float GetBuffValueMultiple(std::string_view key, float value, float times);
    /// The same with the record's key and value.
    static float GetBuffValueMultiple(const AbilityBuffData& buff, float times);

    /// The description formats an authoring tool offers for a scroll, as (label, format key).
    static std::vector<std::pair<std::string, std::string>> GetDisplayFormat();
};

}  // namespace Quarn::Game
