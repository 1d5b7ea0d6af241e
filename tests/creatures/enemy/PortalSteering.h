// How a test hero steers through a generated world: for the first portal of each group it meets.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/world/AreaPortal.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::Testing {

/// The x of the first open portal of the nearest group ahead within reach, else the lane's middle.
inline float SteerFor(const Game::WorldGenerator& world, float heroZ, float reach) {
    for (const auto& entry : world.areaZoneObjStack) {
        Engine::SceneObject* object = entry.Get();
        auto* group =
            object != nullptr ? object->GetComponent<Game::AreaTriggerGroupManager>() : nullptr;
        const float z = object != nullptr ? object->GetTransform().Position().z : 0.0f;
        if (group == nullptr || z < heroZ - 1.0f || z > heroZ + reach ||
            group->createdAreaTriggerObjs.empty()) {
            continue;
        }
        Engine::SceneObject* first = group->createdAreaTriggerObjs.front().Get();
        if (first != nullptr && first->ActiveSelf()) {
            return first->GetTransform().Position().x;
        }
    }
    return 0.0f;
}

}  // namespace Quarn::Testing
