// DelayAccelerationProjectile: a lane shot that waits where it appeared, then rushes on.
#pragma once

#include <glm/vec3.hpp>

#include "engine/async/Ease.h"
#include "engine/async/Task.h"
#include "engine/async/Tween.h"
#include "engine/core/Component.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quarn::Game {

/// Waits delayTime in game time, then eases to its destination over flyTime and ends there.
/// It hurts the hero at every new contact and is not used up by a hit.
class DelayAccelerationProjectile : public Engine::Component {
public:
    /// Arms the shot and starts its wait.
    void Setup(float damage, float delayTime, float flyTime, const glm::vec3& flyDest);
    /// The wait, then the rush; ends with the object.
    Engine::Task<void> StartFly();

    void OnTriggerEnter(Engine::Collider& other) override;

    /// Whether the rush has begun.
    bool IsFlying() const { return flying_; }

    float damage = 0.0f;
    float delayTime = 0.0f;
    float flyTime = 0.0f;
    glm::vec3 flyDest{0.0f};
    /// The rush gathers speed toward the hero.
    Engine::Ease easeType = Engine::Ease::InQuad;

private:
    Engine::Task<void> flight_;
    Engine::Tween rush_;
    bool flying_ = false;
};

}  // namespace Quarn::Game
