// MonsterSpawnManager: the run's enemy pools.
#pragma once

#include "creatures/enemy/BaseEnemy.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Quarn::Game {

// First version: only what the run manager subscribes to so far.
class MonsterSpawnManager : public Engine::Component {
public:
    /// Every enemy taken from a pool, once it is initialised.
    Engine::Event<BaseEnemy*> OnGenerateEnemy;
};

}  // namespace Quarn::Game
