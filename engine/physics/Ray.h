#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Engine {

/// A half-line from `origin` along `direction`; the constructor normalises the direction
/// so that ray parameters are distances.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    /// A ray from `from` along `dir`; a zero `dir` leaves the ray pointing along +z.
    Ray(const glm::vec3& from, const glm::vec3& dir) : origin(from) {
        const float len = glm::length(dir);
        if (len > 1e-12f) {
            direction = dir / len;
        }
    }

    /// The point at `distance` along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
