// FlagGroupManager: the component that runs one group of flag gates on the lane.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Quarn::Game {

/// One group of flag gates the hero runs through. For now it only gives the group a type that
/// the run's world record can hold by weak handle; the gates' choices join it as they are
/// written.
class FlagGroupManager : public Engine::Component {
public:
    /// Raised by a restart so that the flag creator takes the group back.
    Engine::Event<FlagGroupManager*> OnGameRestart;
};

}  // namespace Quarn::Game
