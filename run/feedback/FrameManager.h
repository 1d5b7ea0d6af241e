// FrameManager: the run's one per-frame tick for the skill cooldowns.
#pragma once

#include "engine/core/Event.h"
#include "framework/singletons/InSceneSingleton.h"

namespace Quarn::Game {

/// Raises OnFrameUpdate once per frame, paused or not, so that a few hundred cooldown
/// counters cost one multicast event instead of one frame hook each.
class FrameManager : public Framework::InSceneSingleton<FrameManager> {
public:
    Engine::Event<> OnFrameUpdate;
    void OnUpdate() override;
};

}  // namespace Quarn::Game
