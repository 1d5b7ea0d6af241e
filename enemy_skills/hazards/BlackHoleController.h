// BlackHoleController: a hole that grows in, pulls and hurts the hero inside, then shrinks.
#pragma once

#include <glm/vec3.hpp>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "run/RunForward.h"

namespace Engine {
class Collider;
class ShapeRenderer;
}  // namespace Engine

namespace Quarn::Game {

/// After its growth, a hero inside is pulled a fixed step toward the centre and hurt once per
/// pull interval (one flag gates both, so physics steps between pulls do nothing); at the end
/// of its time the hole shrinks for a second and destroys itself. Its creator records it on
/// the enemy, so the enemy's death removes a hole still there.
class BlackHoleController : public Engine::Component {
public:
    /// Starts the hole: remain is the time to the shrink, animTime the growth.
    void Setup(float damage, float remain, float dragInterval, float force, float animTime);
    /// The growth, the pulling time and the shrink.
    Engine::Task<void> StartDrag();
    /// One pull step of the hero's node toward the centre.
    void DragHero(BaseHero& hero);
    /// One hit of the hole's damage through the hero's defence.
    void CauseDmg(BaseHero& hero);

    void OnTriggerStay(Engine::Collider& other) override;
    void OnDespawn() override;

    /// The hole visual; its template scale is the full size.
    Engine::Ref<Engine::SceneObject> holeRoot;
    /// The ground hint whose colour turns while the hole grows.
    Engine::Ref<Engine::ShapeRenderer> hintRoot;
    Engine::Color targetHintColor{0.4f, 0.0f, 0.6f, 0.7f};
    float dmg = 0.0f;
    float dragIntervalTime = 0.1f;
    float dragForce = 0.03f;
    float remainTime = 5.0f;
    /// The growth time.
    float existTime = 1.0f;
    bool isStartDrag = false;
    bool isEnd = false;
    glm::vec3 targetScale{1.0f};

private:
    Engine::Task<void> Pull(BaseHero& hero);

    Engine::Task<void> life_;
    Engine::Task<void> pull_;
};

}  // namespace Quarn::Game
