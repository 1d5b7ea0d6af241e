// Engine::CameraComponent: puts the world camera at its object.
#pragma once

#include "engine/core/Component.h"

namespace Engine {

/// While enabled, the renderer's perspective camera takes this object's world position and
/// rotation each frame (looking along the object's forward axis), with this field of view.
class CameraComponent : public Component {
public:
    float fieldOfViewDegrees = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Renderer;
    int rendererPosition_ = -1;  // in the renderer's list while it draws this
};

}  // namespace Engine
