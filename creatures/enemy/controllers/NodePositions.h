// NodePositions: the world positions of a list of template nodes.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Creature::Enemy {

/// The current world positions, in list order; nodes that are gone are skipped.
inline std::vector<glm::vec3> NodePositions(
    const std::vector<Engine::Ref<Engine::SceneObject>>& nodes) {
    std::vector<glm::vec3> positions;
    positions.reserve(nodes.size());
    for (const auto& node : nodes) {
        if (const Engine::SceneObject* live = node.Get()) {
            positions.push_back(live->GetTransform().Position());
        }
    }
    return positions;
}

}  // namespace Quarn::Creature::Enemy
