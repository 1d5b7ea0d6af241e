// FlagGroupCreator: makes the run's flag-gate groups.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "run/FlagGroupManager.h"

namespace Quarn::Game {

// First version: only what the run manager subscribes to so far.
class FlagGroupCreator : public Engine::Component {
public:
    /// Every flag group made or taken from the pool.
    Engine::Event<FlagGroupManager*> OnFlagCreate;
};

}  // namespace Quarn::Game
