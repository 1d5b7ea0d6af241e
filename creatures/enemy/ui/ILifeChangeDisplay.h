// ILifeChangeDisplay: what shows an enemy's health changes as floating numbers.
#pragma once

#include "creatures/DamageOrigin.h"

namespace Quarn::Creature {

/// The enemy tells it every health change it shows (not body collisions), with the change
/// itself: negative for damage, positive for healing. The run's interface implements it.
class ILifeChangeDisplay {
public:
    virtual void ShowLifeChange(Game::DamageOrigin origin, float buffValue, bool isCrit,
                                bool isHyperCrit) = 0;

protected:
    ~ILifeChangeDisplay() = default;
};

}  // namespace Quarn::Creature
