// TrackPlayerProjectile: a slow orb that steps toward the hero and can be shot down.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "run/weapons/BasicArrow.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quarn::Game {

/// Jumps one step toward its target every checkInterval (it does not glide between steps);
/// its speed drifts by its acceleration each frame within [minSpeed, maxSpeed]. It stops once
/// within 0.1 of the target. The hero it touches is hurt once and the orb ends; a hero arrow
/// ends it too. However it ends during play (hit, arrow, its enemy's death, its pool), its
/// destroy action hears its position exactly once, so an orb leaves at most one zone.
class TrackPlayerProjectile : public Engine::Component, public IArrowInteractable {
public:
    using DestroyAction = std::function<void(const glm::vec3&)>;
    using HitAction = std::function<void(Engine::Collider&, const glm::vec3&)>;

    void Setup(float dmg, float startSpeed, float accel, Engine::SceneObject* homeOn,
               float interval, const glm::vec2& speedLimit, DestroyAction onDestroy,
               float startDelay);
    /// The flight loop; started right after Setup and not awaited.
    Engine::Task<void> FollowPlayer();
    /// Ends the orb where it is.
    void OnArrowHit(BasicArrow* arrow) override;

    void OnUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnDestroy() override;
    void OnDespawn() override;

    float damage = 0.0f;
    float speed = 0.0f;
    float acceleration = 0.0f;
    Engine::Ref<Engine::SceneObject> target;
    float checkInterval = 0.03f;
    float minSpeed = 0.0f;
    float maxSpeed = 0.0f;
    /// Handed over by the process; no step of the flight reads it.
    float delayStart = 0.0f;
    DestroyAction destroyAction;
    HitAction hitAction;

    /// Whether the orb has ended (its destroy action ran).
    bool HasEnded() const { return ended_; }

private:
    /// Runs the destroy action once and stops the flight.
    void End();
    void Cancel();

    Engine::CancellationSource cts_;
    bool hasCts_ = false;
    bool ended_ = false;
    Engine::Task<void> flight_;

public:
    /// Starts the flight loop, held by the orb.
    void StartFlight() { flight_ = FollowPlayer(); }
};

}  // namespace Quarn::Game
