// ScrollHelper: the colour table of scroll rarities and kinds.
#pragma once

#include <string_view>

#include "engine/render/Color.h"
#include "framework/vocab/ScrollType.h"

namespace Quarn::Game {

/// The one colour table of every screen that shows a scroll: a background colour for the five
/// rarities and the weapon kind, a text colour for the rarities and the kinds Arrow, Sword,
/// Weapon, Mystic and Immortal, and the general (white) colour for everything else. Users that
/// need a rich-text tag write the colour as hex themselves.
class ScrollHelper {
public:
    static constexpr Engine::Color colorGeneral{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color colorScrollNormal{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr Engine::Color colorScrollRare{0.17f, 0.7f, 0.05f, 1.0f};
    static constexpr Engine::Color colorScrollEpic{0.6f, 0.15f, 0.86f, 1.0f};
    static constexpr Engine::Color colorScrollLegendary{1.0f, 0.92f, 0.5f, 1.0f};
    static constexpr Engine::Color colorScrollCurse{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr Engine::Color colorScrollWeapon{0.9f, 0.9f, 0.9f, 1.0f};

    static constexpr Engine::Color textColorGeneral{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color textColorScrollNormal{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Engine::Color textColorScrollRare{0.33f, 1.0f, 0.33f, 1.0f};
    static constexpr Engine::Color textColorScrollEpic{0.7f, 0.26f, 1.0f, 1.0f};
    static constexpr Engine::Color textColorScrollLegendary{1.0f, 1.0f, 0.0f, 1.0f};
    static constexpr Engine::Color textColorScrollCurse{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr Engine::Color textColorScrollArrow{1.0f, 0.78f, 0.61f, 1.0f};
    static constexpr Engine::Color textColorScrollSword{0.64f, 0.83f, 0.97f, 1.0f};
    static constexpr Engine::Color textColorScrollWeapon{0.83f, 0.95f, 0.64f, 1.0f};
    static constexpr Engine::Color textColorScrollMystic{0.9f, 0.0f, 0.0f, 1.0f};
    static constexpr Engine::Color textColorScrollImmortal{1.0f, 0.45f, 0.88f, 1.0f};

    /// The background colour of a scroll kind; never fails.
    static Engine::Color GetScrollBGColor(ScrollType scrollType);
    /// The text colour of a scroll kind; never fails.
    static Engine::Color GetScrollTextColor(ScrollType scrollType);
    /// The background colour of a rarity name ("ScrollNormal" ... "ScrollCurse", exact case);
    /// the general colour for any other text.
    static Engine::Color GetScrollBGColor(std::string_view rarityName);
    /// The text colour of a rarity name, as above.
    static Engine::Color GetScrollTextColor(std::string_view rarityName);
};

}  // namespace Quarn::Game
