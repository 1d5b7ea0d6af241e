// AutoDestroy: ends an object after a lifetime or once the running hero has left it behind.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"

namespace Engine {
class ParticleSystem;
}

namespace Quarn::Game {

/// What ends an AutoDestroy object.
enum class DestroyType { Time = 0, HeroDist = 1 };

/// Ends its object after destroyTime seconds from each enabling (Time), or in the frame the
/// hero has run more than heroDist units past it (HeroDist). Ending calls the destroy action
/// when one is installed (a pool installs one that gives the object back), else destroys the
/// object. Because a pool deactivates what it takes back, a pooled object starts a new
/// lifetime each time it is handed out and drops its pending one each time it goes back. A new
/// object's first lifetime counts from its start (the frame after it is made), once its
/// builder has set the fields.
class AutoDestroy : public Engine::Component {
public:
    /// The run whose hero a HeroDist object keeps its distance from, handed in by its maker.
    Engine::Ref<GameManager> gameManager;
    DestroyType destroyType = DestroyType::Time;
    /// Lifetime of a Time object, in seconds from each enabling.
    float destroyTime = 1.0f;
    /// How far behind the hero a HeroDist object may fall before it ends.
    float heroDist = 10.0f;
    /// The lifetime runs in real time (true: also while the game is paused) or in game time.
    bool ignoreTimeScale = true;

    /// Replaces the destroy action (empty: ending destroys the object).
    void SetDestroyAction(std::function<void()> action);
    /// Calls the destroy action when set, otherwise destroys the object.
    void DestroyObj();

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void BeginLifetime();

    static Engine::Task<void> RunLifetime(AutoDestroy* self, float seconds, bool realTime,
                                          Engine::CancellationToken token);

    // Shared, so that a call holds the action it runs for no more than a count (the action may
    // give the object back, and a pool may install a new one meanwhile).
    std::shared_ptr<const std::function<void()>> destroyAction_;
    // The pending lifetime's source; kept in place, as an object lives many lifetimes.
    std::optional<Engine::CancellationSource> lifetime_;
};

/// An AutoDestroy effect whose particle systems restart from the beginning at each enabling,
/// so a reused effect never shows the tail of its previous life.
class AutoDestroyParticle : public AutoDestroy {
public:
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles;

    void OnEnable() override;
};

}  // namespace Quarn::Game
