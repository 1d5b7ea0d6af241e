// AreaPathRecorder: the ids of the area nodes the hero travelled.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Game {

class WorldGenerator;

// First version: only what the run manager calls so far.
class AreaPathRecorder : public Engine::Component {
public:
    virtual void Init(WorldGenerator& /*generator*/) {}
};

}  // namespace Quarn::Game
