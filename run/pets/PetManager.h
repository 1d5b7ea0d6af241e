// PetManager: the run's deployed pets.
#pragma once

#include "engine/core/Component.h"
#include "run/RunForward.h"

namespace Quarn::Game {

// First version: only what the run manager calls so far.
class PetManager : public Engine::Component {
public:
    /// Sets the deployed pets up for the run's hero.
    virtual void Init(GameManager& /*gameManager*/, BaseHero* /*hero*/) {}
    /// Returns every pet object of the run.
    virtual void ReleaseAll() {}
};

}  // namespace Quarn::Game
