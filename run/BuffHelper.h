// BuffHelper: the value text of a stat change, as every stat screen shows it.
#pragma once

#include <string>
#include <string_view>

namespace Quarn::Game {

/// Turns an ability key and its value into the text the player reads beside the stat.
class BuffHelper {
public:
    /// The value text of an ability key without the ability's name; never fails. Rates show
    /// as signed percentages ("+12.5%"), the defence and cooldown multipliers as the percentage
    /// they take off ("-10%"), whole-percent keys rounded to even ("+15%"), item keys ("Item_")
    /// as nothing, and every other key as a signed short quantity ("+1.2k").
    static std::string GetBuffStringWithoutName(std::string_view abilityName, float value);
};

}  // namespace Quarn::Game
