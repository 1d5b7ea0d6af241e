// BasicArrow: the hero's normal arrow.
#pragma once

#include "creatures/IWeapon.h"
#include "engine/core/Component.h"

namespace Quarn::Game {

// First version: only the type the damage formulas test for so far.
class BasicArrow : public Engine::Component, public IWeapon {};

}  // namespace Quarn::Game
