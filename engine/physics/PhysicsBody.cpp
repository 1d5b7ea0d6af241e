#include "engine/physics/PhysicsBody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

PhysicsBody::PhysicsBody() {
    // The colliders at and below this object may have been moved by a body further up, or
    // by none: they look again when next asked (this body is attached by then).
    for (Collider* collider : GetSceneObject().GetComponentsInChildren<Collider>(true)) {
        collider->bodyKnown_ = false;
    }
    generation_.fetch_add(1, std::memory_order_relaxed);
}

PhysicsBody::~PhysicsBody() {
    // The colliders it moved find it gone at their next look.
    generation_.fetch_add(1, std::memory_order_relaxed);
    if (physics_ != nullptr) {
        physics_->Unregister(*this);
    }
}

void PhysicsBody::MovePosition(const glm::vec3& position) {
    GetTransform().SetPosition(position);
    movedSinceStep_ = true;
}

void PhysicsBody::OnEnable() {
    PhysicsWorld::Of(GetWorld()).Register(*this);
}

void PhysicsBody::OnDisable() {
    if (physics_ != nullptr) {
        physics_->Unregister(*this);
    }
}

}  // namespace Engine
