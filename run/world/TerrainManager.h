// TerrainManager: the ground tiles under the run's areas.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Game {

class WorldGenerator;

// First version: only what the run manager calls so far.
class TerrainManager : public Engine::Component {
public:
    virtual void Init(WorldGenerator& /*generator*/) {}
};

}  // namespace Quarn::Game
