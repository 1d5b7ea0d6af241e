#pragma once

#include <glm/vec3.hpp>

namespace Engine {

class Collider;

/// Where a ray met a collider: the point on its surface, the outward normal there, the
/// distance along the ray and the collider itself (valid for the rest of the frame).
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

/// Whether a query also reports trigger colliders (by default it does).
enum class TriggerQuery { Collide, Ignore };

}  // namespace Engine
