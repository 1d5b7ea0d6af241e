// ItemRarity: the rarity of anything an item view shows; its names key the frame sprites.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Common {

/// The rarity of an item, scroll or pet (a 32-bit enumeration stored in authored data by name
/// or number). Its value names ("Normal" to "Immortal") are also keys of the frame table.
enum class ItemRarity {
    Normal = 0,
    Rare = 1,
    Epic = 2,
    Legendary = 3,
    Curse = 4,
    Arrow = 5,
    Sword = 6,
    Mystic = 7,
    Immortal = 8,
};

/// The value's name ("Legendary"); an unnamed value gives its number.
std::string ToString(ItemRarity rarity);
/// A rarity by exact name or by decimal number of a named value; none otherwise.
std::optional<ItemRarity> ParseItemRarity(std::string_view text);

}  // namespace Quarn::Common
