// BaseDropItem: a pooled drop on the ground (a coin or an orb) that the hero collects once.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"

namespace Engine {
class Collider;
class NamedObjectPool;
}  // namespace Engine

namespace Quarn::Game {

/// A drop the item manager scatters and flies to the hero. Setup arms it with its value and
/// turns its collider off; ActiveTrigger turns the collider on once the drop may be touched;
/// Despawn collects it: on contact with the hero or at the end of its flight, whichever comes
/// first. Only the first Despawn of an arming counts, so a drop credits at most once however
/// it is collected. Subclasses credit the value in their Despawn after the base has run.
class BaseDropItem : public Engine::Component {
public:
    /// What the drop is worth (gold or experience).
    float value = 0.0f;
    /// True from Setup until the drop is collected.
    bool isActivate = false;
    /// The pool the drop returns to (none: it stays where it is).
    Engine::NamedObjectPool* objPool = nullptr;
    /// The run the value goes to, handed in by the item manager with each drop.
    Engine::Ref<GameManager> gameManager;
    /// The drop's trigger collider (the first collider of its object when not set).
    Engine::Ref<Engine::Collider> m_collider;
    /// Run once when the drop is collected, then cleared (the item manager stops the flight).
    /// Named apart from the pool's OnDespawn hook, which every pooled component has.
    std::function<void()> OnDespawnAction;

    /// Arms the drop with its pool and value and turns its collider off.
    void Setup(Engine::NamedObjectPool* pool, float dropValue);
    /// Turns the collider on (when there is one).
    virtual void ActiveTrigger();
    /// Collects the drop: disarms it, returns it to its pool and runs OnDespawnAction. Nothing
    /// when it is not armed.
    virtual void Despawn();

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    Engine::Collider* Collider();
};

}  // namespace Quarn::Game
