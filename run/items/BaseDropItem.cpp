// BaseDropItem: a pooled drop on the ground (a coin or an orb) that the hero collects once.
#include "run/items/BaseDropItem.h"

#include <utility>

#include "engine/assets/NamedObjectPool.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "run/buffs/HeroContact.h"

namespace Quarn::Game {

Engine::Collider* BaseDropItem::Collider() {
    if (!m_collider) {
        if (auto* found = GetSceneObject().GetComponent<Engine::Collider>()) {
            m_collider = Engine::Ref<Engine::Collider>(found);
        }
    }
    return m_collider.Get();
}

void BaseDropItem::Setup(Engine::NamedObjectPool* pool, float dropValue) {
    objPool = pool;
    value = dropValue;
    isActivate = true;
    if (Engine::Collider* collider = Collider()) {
        collider->SetEnabled(false);
    }
}

void BaseDropItem::ActiveTrigger() {
    if (Engine::Collider* collider = Collider()) {
        collider->SetEnabled(true);
    }
}

void BaseDropItem::Despawn() {
    if (!isActivate) {
        return;
    }
    isActivate = false;
    if (objPool != nullptr) {
        objPool->Despawn(&GetSceneObject());
    }
    // Cleared before it runs, so a handler that collects again cannot run it twice.
    std::function<void()> action = std::exchange(OnDespawnAction, nullptr);
    if (action) {
        action();
    }
}

void BaseDropItem::OnTriggerEnter(Engine::Collider& other) {
    if (IsHeroContact(other)) {
        Despawn();
    }
}

}  // namespace Quarn::Game
