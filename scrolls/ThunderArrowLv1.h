// ThunderArrowLv1: the first scroll of the thunder-arrow chain, which strikes as a weapon.
#pragma once

#include "creatures/IWeapon.h"
#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

// First version: only the weapon kind the damage formulas read so far.
class ThunderArrowLv1 : public BaseGameScroll, public IWeapon {
public:
    WeaponKind Kind() const override { return WeaponKind::ThunderArrow; }
};

}  // namespace Quarn::Game
