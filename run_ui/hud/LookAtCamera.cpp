// LookAtCamera: keeps a world-space display turned to the camera, without leaning sideways.
#include "run_ui/hud/LookAtCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/render/Renderer.h"

namespace Quarn::UI {

void LookAtCamera::OnLateUpdate() {
    Engine::Renderer* renderer = Engine::Renderer::For(GetWorld());
    if (renderer == nullptr) {
        return;
    }
    Engine::Transform& transform = GetSceneObject().GetTransform();
    const glm::vec3 at = transform.Position();
    const glm::vec3 target = LookPoint(at, renderer->Camera().position);
    if (target != at) {
        transform.LookAt(target);
    }
}

}  // namespace Quarn::UI
