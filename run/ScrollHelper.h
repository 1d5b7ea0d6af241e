// ScrollHelper: the text colour of each scroll kind.
#pragma once

#include "engine/render/Color.h"
#include "scrolls/ScrollType.h"

namespace Quarn::Game {

/// Colours shared by every screen that names a scroll: one text colour for each of the kinds
/// Normal, Rare, Epic, Legendary, Curse, Arrow, Sword, Weapon, Mystic and Immortal, and the
/// general (white) colour for every other kind.
class ScrollHelper {
public:
    static constexpr Engine::Color textColorScrollNormal = Engine::Color::FromBytes(230, 230, 230);
    static constexpr Engine::Color textColorScrollRare = Engine::Color::FromBytes(76, 160, 255);
    static constexpr Engine::Color textColorScrollEpic = Engine::Color::FromBytes(190, 95, 255);
    static constexpr Engine::Color textColorScrollLegendary =
        Engine::Color::FromBytes(255, 180, 40);
    static constexpr Engine::Color textColorScrollCurse = Engine::Color::FromBytes(235, 60, 60);
    static constexpr Engine::Color textColorScrollArrow = Engine::Color::FromBytes(110, 220, 110);
    static constexpr Engine::Color textColorScrollSword = Engine::Color::FromBytes(80, 220, 230);
    static constexpr Engine::Color textColorScrollWeapon = Engine::Color::FromBytes(255, 225, 90);
    static constexpr Engine::Color textColorScrollMystic = Engine::Color::FromBytes(255, 120, 200);
    static constexpr Engine::Color textColorScrollImmortal = Engine::Color::FromBytes(255, 215, 0);
    static constexpr Engine::Color textColorGeneral = Engine::Color::White();

    /// The text colour of a scroll kind; never fails.
    static Engine::Color GetScrollTextColor(ScrollType scrollType);
};

}  // namespace Quarn::Game
