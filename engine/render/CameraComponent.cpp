/*
 * Joins the world's renderer on enable and leaves it on disable or destroy; resetting the position
 * to -1 makes a second leave do nothing.
 */
#include "engine/render/CameraComponent.h"

#include "engine/render/Renderer.h"

namespace Engine {

void CameraComponent::OnEnable() {
    if (Renderer* r = Renderer::For(GetWorld())) {
        r->Register(*this);
    }
}

void CameraComponent::OnDisable() {
    if (rendererPosition_ >= 0) {
        if (Renderer* r = Renderer::For(GetWorld())) {
            r->Unregister(*this);
        }
        rendererPosition_ = -1;
    }
}

void CameraComponent::OnDestroy() {
    OnDisable();
}

}  // namespace Engine
