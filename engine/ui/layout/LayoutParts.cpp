/*
 * Sorts a rect's enabled components by layout role and keeps the result on the rect itself. A
 * stamp shared by all rects tells whether a stored result belongs to the running rebuild, and a
 * depth counter lets rebuilds nest.
 */
#include "engine/ui/layout/LayoutParts.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RoleCast.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine {

namespace {
uint64_t g_stamp = 1;
int g_depth = 0;
}  // namespace

void LayoutParts::BeginRebuild() {
    // Just the outermost rebuild takes a new stamp, so nested ones share its cache and anything
    // stored earlier counts as stale.
    if (g_depth++ == 0) {
        ++g_stamp;
    }
}

void LayoutParts::EndRebuild() {
    if (--g_depth == 0) {
        ++g_stamp;
    }
}

bool LayoutParts::Rebuilding() {
    return g_depth > 0;
}

const RectTransform::LayoutParts& LayoutParts::Of(const RectTransform& rect) {
    RectTransform::LayoutParts& parts = rect.layoutParts;
    if (g_depth > 0 && parts.stamp == g_stamp) {
        return parts;
    }
    parts.inputs.clear();
    parts.controllers.clear();
    parts.ignorer = nullptr;
    const SceneObject& object = rect.GetSceneObject();
    const size_t n = object.ComponentCount();
    for (size_t i = 0; i < n; ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) {
            continue;
        }
        // The rect is a component of the same object and is not one of its own roles.
        if (c == &rect) {
            continue;
        }
        if (auto* input = RoleCast<LayoutInput>(c)) {
            parts.inputs.push_back(input);
        }
        if (auto* controller = RoleCast<LayoutController>(c)) {
            parts.controllers.push_back(controller);
        }
        // The first enabled ignorer in component order decides; later ones are passed over.
        if (auto* ignorer = RoleCast<LayoutIgnorer>(c);
            ignorer != nullptr && parts.ignorer == nullptr) {
            parts.ignorer = ignorer;
        }
    }
    parts.stamp = g_stamp;
    return parts;
}

}  // namespace Engine
