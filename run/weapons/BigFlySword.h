// BigFlySword: the big sword.
#pragma once

#include "run/weapons/FlySword.h"

namespace Quarn::Game {

// First version: only the type the damage formulas test for so far.
class BigFlySword : public FlySword {};

}  // namespace Quarn::Game
