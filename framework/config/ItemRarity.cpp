// ItemRarity: the rarity of anything an item view shows; its names key the frame sprites.
#include "framework/config/ItemRarity.h"

#include <array>
#include <charconv>

namespace Quarn::Common {

namespace {

// Converts rarities to text and back through one table in which a name's position is its enum
// value. The order must therefore match ItemRarity, and a new rarity needs its name at the same
// index.
constexpr std::array<std::string_view, 9> kNames = {
    "Normal", "Rare", "Epic", "Legendary", "Curse", "Arrow", "Sword", "Mystic", "Immortal"};

}  // namespace

std::string ToString(ItemRarity rarity) {
    auto index = static_cast<int>(rarity);
    if (index >= 0 && index < static_cast<int>(kNames.size())) {
        return std::string(kNames[static_cast<std::size_t>(index)]);
    }
    // An unnamed value such as 9 becomes "9", which ParseItemRarity does not accept back.
    return std::to_string(index);
}

std::optional<ItemRarity> ParseItemRarity(std::string_view text) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == text) {
            return static_cast<ItemRarity>(i);
        }
    }
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // "3" gives Legendary; "3x" and "9" give none.
    if (error == std::errc() && end == text.data() + text.size() && number >= 0 &&
        number < static_cast<int>(kNames.size())) {
        return static_cast<ItemRarity>(number);
    }
    return std::nullopt;
}

}  // namespace Quarn::Common
