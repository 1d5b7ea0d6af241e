/*
 * Keeps a component's enabled and destroy flags and hands their consequences to the world of its
 * owner.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

namespace detail {
// The constructor takes no argument and reads its owner here, so the slot must be set on the same
// thread before a component is constructed.
SceneObject*& PendingOwner() {
    thread_local SceneObject* owner = nullptr;
    return owner;
}
}  // namespace detail

Component::Component() : owner_(detail::PendingOwner()) {}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    owner_->GetWorld().RefreshComponent(*this);
}

CancellationToken Component::DestroyToken() const {
    return owner_->DestroyToken();
}

void Component::Destroy() {
    if (destroyRequested_) {
        return;
    }
    destroyRequested_ = true;
    owner_->GetWorld().RequestDestroy(*this);
}

bool Component::IsDestroyed() const {
    return destroyRequested_ || dying_ || owner_->IsDestroyed();
}

}  // namespace Engine
