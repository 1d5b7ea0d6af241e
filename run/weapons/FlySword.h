// FlySword: one of the hero's flying swords.
#pragma once

#include "creatures/IWeapon.h"
#include "engine/core/Component.h"

namespace Quarn::Game {

// First version: only what the damage formulas read so far.
class FlySword : public Engine::Component, public IWeapon {
public:
    /// Whether the sword switched to another target in reach during this flight.
    bool ChangeTargetEver() const { return m_changeTargetEver; }

protected:
    bool m_changeTargetEver = false;
};

}  // namespace Quarn::Game
