// PointerRay: the run camera's ray through a point of the window.
#include "framework/debug/PointerRay.h"

#include "engine/render/PerspectiveCamera.h"
#include "engine/render/Renderer.h"

namespace Quarn::Framework {

std::optional<std::pair<glm::vec3, glm::vec3>> PointerRay(const Engine::World& world,
                                                          glm::vec2 pixel) {
    Engine::Renderer* renderer = Engine::Renderer::For(world);
    if (renderer == nullptr) {
        return std::nullopt;
    }
    const Engine::Ray ray = renderer->Camera().ScreenPointToRay(pixel);
    return std::make_pair(ray.origin, ray.direction);
}

}  // namespace Quarn::Framework
