// ItemColor: the text colours of scroll kinds and rarities, as rich-text colour codes.
#include "framework/config/ItemColor.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/config/ScrollHelper.h"

namespace Quarn::Item {

// Gives the colour a name is written in and its code for rich-text tags. RarityColorHex chains the
// other three: the rarity is mapped to a scroll kind, ScrollHelper supplies that kind's colour,
// and ToHex writes it as eight digits. There is no state, so calls may come in any order.
glm::vec4 ItemColor::ScrollTextColor(Game::ScrollType type) {
    Engine::Color color = Game::ScrollHelper::GetScrollTextColor(type);
    return {color.r, color.g, color.b, color.a};
}

Game::ScrollType ItemColor::ScrollTypeOf(Common::ItemRarity rarity) {
    using Common::ItemRarity;
    using Game::ScrollType;
    switch (rarity) {
        case ItemRarity::Normal:
            return ScrollType::Normal;
        case ItemRarity::Rare:
            return ScrollType::Rare;
        case ItemRarity::Epic:
            return ScrollType::Epic;
        case ItemRarity::Legendary:
            return ScrollType::Legendary;
        case ItemRarity::Curse:
            return ScrollType::Curse;
        case ItemRarity::Arrow:
            return ScrollType::Arrow;
        case ItemRarity::Sword:
            return ScrollType::Sword;
        case ItemRarity::Mystic:
            return ScrollType::Mystic;
        case ItemRarity::Immortal:
            return ScrollType::Immortal;
    }
    // Reached only by a value outside the named rarities, such as one cast from a number.
    return ScrollType::Normal;
}

std::string ItemColor::ToHex(const glm::vec4& color) {
    auto byte = [](float channel) {
        // Clamped before the cast, because converting a negative float to unsigned is undefined.
        // The fraction is cut, not rounded: 0.5 gives 127.5, then 127, written "7F".
        float scaled = std::clamp(channel * 255.0f, 0.0f, 255.0f);
        return static_cast<unsigned>(scaled);
    };
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b),
                       byte(color.a));
}

std::string ItemColor::RarityColorHex(Common::ItemRarity rarity) {
    return ToHex(ScrollTextColor(ScrollTypeOf(rarity)));
}

}  // namespace Quarn::Item
