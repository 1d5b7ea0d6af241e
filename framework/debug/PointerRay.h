// PointerRay: the run camera's ray through a point of the window.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <utility>

namespace Engine {
class World;
}

namespace Quarn::Framework {

/// The world's camera ray (origin, direction) through a window pixel (origin top-left), or
/// none without a renderer. Kept apart from the physics queries that use it, since the render
/// and physics layers each name their own ray type.
std::optional<std::pair<glm::vec3, glm::vec3>> PointerRay(const Engine::World& world,
                                                          glm::vec2 pixel);

}  // namespace Quarn::Framework
