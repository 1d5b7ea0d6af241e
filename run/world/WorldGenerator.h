// WorldGenerator: builds the run's area nodes ahead of the hero.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Quarn::Game {

// First version: only what the terrain listens to so far.
class WorldGenerator : public Engine::Component {
public:
    /// Raised before a node's areas are built (node id, level).
    Engine::Event<const std::string&, int> OnStartCreateAreaNode;
};

}  // namespace Quarn::Game
