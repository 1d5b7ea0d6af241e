// ThunderStrikeSupport: what the two thunder levels share: their pending strikes and effects.
#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/assets/ObjectTemplate.h"
#include "engine/async/Cancellation.h"
#include "run/RunForward.h"

namespace Quarn::Game {

/// The strikes one thunder level has under way. A strike waits in game time between its
/// waves or leaps; a reset of the level (every run start, restart and return to the lobby)
/// cancels the waits, so no strike of one run lands in the next. The count of strikes running
/// is shared with each strike, which keeps it up to date even when the level is gone.
class PendingStrikes {
public:
    PendingStrikes() = default;
    PendingStrikes(const PendingStrikes&) = delete;
    PendingStrikes& operator=(const PendingStrikes&) = delete;
    ~PendingStrikes() { cancel_.Cancel(); }

    /// Cancels every wait under way; strikes started later run normally.
    void CancelAll() {
        cancel_.Cancel();
        cancel_ = Engine::CancellationSource();
    }
    Engine::CancellationToken Token() const { return cancel_.Token(); }
    /// The running count, shared with the strikes.
    const std::shared_ptr<int>& Counter() const { return running_; }
    int Running() const { return *running_; }

private:
    Engine::CancellationSource cancel_;
    std::shared_ptr<int> running_ = std::make_shared<int>(0);
};

/// Counts one strike as running for as long as it lives (a local of the strike's coroutine).
class RunningStrike {
public:
    explicit RunningStrike(std::shared_ptr<int> counter) : counter_(std::move(counter)) {
        ++*counter_;
    }
    ~RunningStrike() { --*counter_; }
    RunningStrike(const RunningStrike&) = delete;
    RunningStrike& operator=(const RunningStrike&) = delete;

private:
    std::shared_ptr<int> counter_;
};

/// Whether an enemy can still be struck: alive, active and enabled.
bool StrikableEnemy(const BaseEnemy* enemy);

/// Shows a strike's effect at the enemy's feet for a second, under the run's cast-object node,
/// when the template is set and visual effects are on.
void ShowStrikeEffect(const Engine::ObjectTemplate& effect, const glm::vec3& at,
                      Engine::SceneObject* parent);

}  // namespace Quarn::Game
