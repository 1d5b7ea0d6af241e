// ScrollHelper: scroll kinds and rarity names to their colours.
#include "framework/config/ScrollHelper.h"

#include <array>
#include <optional>

namespace Quarn::Game {

namespace {

// The rarity names of merchant goods and their scroll kinds.
constexpr std::array<std::pair<std::string_view, ScrollType>, 5> kRarityNames = {{
    {"ScrollNormal", ScrollType::Normal},
    {"ScrollRare", ScrollType::Rare},
    {"ScrollEpic", ScrollType::Epic},
    {"ScrollLegendary", ScrollType::Legendary},
    {"ScrollCurse", ScrollType::Curse},
}};

// Compares the whole name, case included, against the five table rows. Kinds without a row, such
// as Weapon or Arrow, cannot be reached by name and give nullopt.
std::optional<ScrollType> RarityOf(std::string_view rarityName) {
    for (const auto& [name, type] : kRarityNames) {
        if (name == rarityName) {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace

Engine::Color ScrollHelper::GetScrollBGColor(ScrollType scrollType) {
    switch (scrollType) {
        case ScrollType::Normal:
            return colorScrollNormal;
        case ScrollType::Rare:
            return colorScrollRare;
        case ScrollType::Epic:
            return colorScrollEpic;
        case ScrollType::Legendary:
            return colorScrollLegendary;
        case ScrollType::Curse:
            return colorScrollCurse;
        case ScrollType::Weapon:
            return colorScrollWeapon;
        // Arrow, Sword, Mystic and Immortal have a text colour but no background of their own, so
        // they land here and get white. A kind added to the enum later also ends here until it
        // gets a case.
        default:
            return colorGeneral;
    }
}

Engine::Color ScrollHelper::GetScrollTextColor(ScrollType scrollType) {
    switch (scrollType) {
        case ScrollType::Normal:
            return textColorScrollNormal;
        case ScrollType::Rare:
            return textColorScrollRare;
        case ScrollType::Epic:
            return textColorScrollEpic;
        case ScrollType::Legendary:
            return textColorScrollLegendary;
        case ScrollType::Curse:
            return textColorScrollCurse;
        case ScrollType::Arrow:
            return textColorScrollArrow;
        case ScrollType::Sword:
            return textColorScrollSword;
        case ScrollType::Weapon:
            return textColorScrollWeapon;
        case ScrollType::Mystic:
            return textColorScrollMystic;
        case ScrollType::Immortal:
            return textColorScrollImmortal;
        // Keeps the function total: a value without a case, even one cast from an unknown number,
        // gets white.
        default:
            return textColorGeneral;
    }
}

// Turns the name into a kind, then calls the ScrollType overload, so names and kinds share one
// table. "ScrollEpic" becomes Epic and gives {0.6, 0.15, 0.86, 1}; "scrollepic" or an empty name
// finds no row and gives colorGeneral.
Engine::Color ScrollHelper::GetScrollBGColor(std::string_view rarityName) {
    const std::optional<ScrollType> type = RarityOf(rarityName);
    return type ? GetScrollBGColor(*type) : colorGeneral;
}

// The same lookup for text: "ScrollRare" becomes Rare and gives {0.33, 1, 0.33, 1}.
Engine::Color ScrollHelper::GetScrollTextColor(std::string_view rarityName) {
    const std::optional<ScrollType> type = RarityOf(rarityName);
    return type ? GetScrollTextColor(*type) : textColorGeneral;
}

}  // namespace Quarn::Game
