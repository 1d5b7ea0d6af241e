// ItemColor: the text colours of scroll kinds and rarities, as rich-text colour codes.
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "framework/config/ItemRarity.h"
#include "framework/vocab/ScrollType.h"

namespace Quarn::Item {

/// The text colour a name is written in, by scroll kind (an item's rarity borrows the colour
/// of the kind of the same name), and the eight-digit code ("RRGGBBAA") rich-text tags take.
class ItemColor {
public:
    /// The text colour of a scroll kind (red, green, blue, alpha in 0..1), as the scroll
    /// screens show it; white for a kind without its own colour.
    static glm::vec4 ScrollTextColor(Game::ScrollType type);
    /// The scroll kind whose colour a rarity uses (the kind of the same name; Normal for an
    /// unnamed rarity).
    static Game::ScrollType ScrollTypeOf(Common::ItemRarity rarity);
    /// Upper-case "RRGGBBAA", each channel x 255 cut to a byte (clamped to 0..255).
    static std::string ToHex(const glm::vec4& color);
    /// The colour code of a rarity's name.
    static std::string RarityColorHex(Common::ItemRarity rarity);
};

}  // namespace Quarn::Item
