/*
 * Flags the object's RectTransform for a fresh layout, and does nothing when there is none.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LayoutElement::SetDirty() {
    if (auto* rt = GetSceneObject().GetComponent<RectTransform>()) {
        rt->MarkLayoutDirty();
    }
}

}  // namespace Engine
