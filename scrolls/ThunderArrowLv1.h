// ThunderArrowLv1: the first scroll of the thunder-arrow chain, which strikes as a weapon.
#pragma once

#include "creatures/IWeapon.h"
#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

// First version: only the type the damage formulas test for so far.
class ThunderArrowLv1 : public BaseGameScroll, public IWeapon {};

}  // namespace Quarn::Game
