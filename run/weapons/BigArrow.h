// BigArrow: the big arrow of the big-arrow chain.
#pragma once

#include "run/weapons/BasicArrow.h"

namespace Quarn::Game {

// First version: only the type the damage formulas test for so far.
class BigArrow : public BasicArrow {};

}  // namespace Quarn::Game
