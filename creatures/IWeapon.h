// IWeapon: what every damage dealer of the hero answers.
#pragma once

namespace Quarn::Creature {

// First version: only what the damage formulas call so far.
class IWeapon {
public:
    virtual ~IWeapon() = default;
    /// The weapon's life-steal factor.
    virtual float GetHealMulti() = 0;
};

}  // namespace Quarn::Creature

namespace Quarn::Game {
using Creature::IWeapon;
}  // namespace Quarn::Game
