// BaseHero: the component every hero of a run derives from.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Skill {
class BaseSkill;
}  // namespace Quarn::Skill

namespace Quarn::Creature::Hero {

class HeroConfig;

/// The base of the run's heroes.
// First version: only what the run manager and the damage formulas call so far.
class BaseHero : public Engine::Component {
public:
    /// Sets the hero up from its configuration with health and attack coefficients.
    virtual void Init(const HeroConfig* /*config*/, float /*hpCoef*/, float /*atkCoef*/) {}
    /// Puts the hero back to the state of a new run.
    virtual void Reset() {}
    /// The hero's normal-attack skill (arrows), or null.
    virtual const Skill::BaseSkill* NormalAttackSkill() const { return nullptr; }
    /// The hero's sword skill, or null.
    virtual const Skill::BaseSkill* SwordSkill() const { return nullptr; }
};

}  // namespace Quarn::Creature::Hero

namespace Quarn::Game {
using Creature::Hero::BaseHero;
}  // namespace Quarn::Game
