/*
 * Both public operations share one helper that walks the direct children backwards and destroys
 * each one, or just the active ones.
 */
#include "framework/widgets/TransformExtensions.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Extensions {

namespace {

void DestroyChildren(Engine::Transform& parent, bool activeOnly) {
    // The list is copied so the walk does not depend on the parent's own list while children are
    // destroyed.
    const std::vector<Engine::SceneObject*> children = parent.GetSceneObject().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!activeOnly || (*it)->ActiveInHierarchy()) {
            (*it)->Destroy();
        }
    }
}

}  // namespace

void TransformExtensions::DestroyAllChildren(Engine::Transform& parent) {
    DestroyChildren(parent, false);
}

void TransformExtensions::DestroyAllActiveChildren(Engine::Transform& parent) {
    DestroyChildren(parent, true);
}

}  // namespace Quarn::Extensions
