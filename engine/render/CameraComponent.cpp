#include "engine/render/CameraComponent.h"

#include "engine/render/Renderer.h"

namespace Engine {

void CameraComponent::OnEnable() {
    if (Renderer* r = Renderer::For(GetWorld())) {
        r->Register(*this);
        registered_ = true;
    }
}

void CameraComponent::OnDisable() {
    if (registered_) {
        if (Renderer* r = Renderer::For(GetWorld())) {
            r->Unregister(*this);
        }
        registered_ = false;
    }
}

void CameraComponent::OnDestroy() {
    OnDisable();
}

}  // namespace Engine
