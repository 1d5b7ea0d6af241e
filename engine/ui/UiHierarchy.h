// Small helpers the UI uses to walk the scene hierarchy without allocating.
#pragma once

#include "engine/core/SceneObject.h"

namespace Engine::UiHierarchy {

/// Calls f(SceneObject&) for every child of o in sibling order.
template <class F>
void ForEachChild(const SceneObject& o, F&& f) {
    const size_t n = o.ChildCount();
    for (size_t i = 0; i < n; ++i) {
        if (SceneObject* child = o.GetChild(i)) {
            f(*child);
        }
    }
}

}  // namespace Engine::UiHierarchy
