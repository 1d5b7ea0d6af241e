/*
 * Decides whether a control accepts input and which tint fits its state. The press flag is set on
 * pointer down and cleared on pointer up, while interactability is worked out anew on each query.
 */
#include "engine/ui/widgets/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Selectable::OnCreate() {
    if (!targetGraphic) {
        targetGraphic = GetSceneObject().GetComponent<Graphic>();
    }
}

bool Selectable::IsInteractable() const {
    if (!interactable_ || !IsActiveAndEnabled()) {
        return false;
    }
    // Starts at the control's own object, so a canvas group there counts too. Disabled groups are
    // passed over, and their ignoreParentGroups has no effect.
    for (SceneObject* o = &GetSceneObject(); o != nullptr; o = o->Parent()) {
        if (CanvasGroup* group = o->GetComponent<CanvasGroup>();
            group != nullptr && group->IsActiveAndEnabled()) {
            if (!group->interactable) {
                return false;
            }
            if (group->ignoreParentGroups) {
                break;
            }
        }
    }
    return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

Color Selectable::StateColor() const {
    if (!IsInteractable()) {
        return disabledColor;
    }
    return pressed_ ? pressedColor : normalColor;
}

}  // namespace Engine
