/*
 * Resizes the object's own rect to the minimum or preferred size that LayoutUtility reports, with
 * both axis passes going through Fit. SetDirty requests a new layout when the component is enabled
 * or disabled, or when a caller has changed the modes.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine {

void ContentSizeFitter::SetDirty() {
    if (auto* rt = GetSceneObject().GetComponent<RectTransform>()) {
        rt->MarkLayoutDirty();
    }
}

void ContentSizeFitter::Fit(int axis, FitMode mode) {
    auto* rt = GetSceneObject().GetComponent<RectTransform>();
    // An unconstrained axis returns before the rect is touched, so its current size stays.
    if (rt == nullptr || mode == FitMode::Unconstrained) {
        return;
    }
    const Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, a)
                                                : LayoutUtility::GetPreferredSize(*rt, a);
    rt->SetSizeWithCurrentAnchors(a, size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0, horizontalFit);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(1, verticalFit);
}

}  // namespace Engine
