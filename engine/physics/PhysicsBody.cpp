#include "engine/physics/PhysicsBody.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

PhysicsBody::PhysicsBody() = default;

PhysicsBody::~PhysicsBody() {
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
