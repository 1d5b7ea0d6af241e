// LookAtCamera: keeps a world-space display turned to the camera, without leaning sideways.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Quarn::UI {

/// Each frame turns the object to look at the point mirrored from the camera through it in the
/// vertical plane (its own x kept), so a flat display faces the player from any lane position.
class LookAtCamera : public Engine::Component {
public:
    void OnLateUpdate() override;

    /// The point the object looks at from p with the camera at c.
    static glm::vec3 LookPoint(const glm::vec3& p, const glm::vec3& c) {
        return {p.x, 2.0f * p.y - c.y, 2.0f * p.z - c.z};
    }
};

}  // namespace Quarn::UI
