/*
 * Ties a drawn UI element to its object's rect transform, adding one at construction if needed,
 * and marks the layout dirty when the element is enabled or disabled.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeneration.h"

namespace Engine {

Graphic::Graphic() {
    UiGeneration::Bump();
    // Looked up once and kept, so Rect needs no component search on each call.
    rect_ = GetSceneObject().GetComponent<RectTransform>();
    if (rect_ == nullptr) {
        rect_ = &GetSceneObject().AddComponent<RectTransform>();
    }
}

RectTransform& Graphic::Rect() const {
    if (rect_ == nullptr) {
        return *GetSceneObject().GetComponent<RectTransform>();
    }
    return *rect_;
}

bool Graphic::HitsLocalPoint(glm::vec2 local, const Engine::Rect& rect) const {
    return rect.Contains(local);
}

void Graphic::MarkLayoutDirty() {
    // Looks the component up afresh and does nothing when there is none.
    if (RectTransform* rt = GetSceneObject().GetComponent<RectTransform>()) {
        rt->MarkLayoutDirty();
    }
}

void Graphic::OnEnable() {
    MarkLayoutDirty();
}
void Graphic::OnDisable() {
    MarkLayoutDirty();
}

}  // namespace Engine
