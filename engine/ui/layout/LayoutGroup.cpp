/*
 * Gathers the children a layout group arranges and supplies the shared arithmetic for placing
 * them. The horizontal input pass fills rectChildren_, and the list then stands until the next
 * such pass, so that pass has to run first in a rebuild.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine {

// The object must have a RectTransform, because the pointer is dereferenced without a check.
RectTransform& LayoutGroup::Rect() const {
    return *GetSceneObject().GetComponent<RectTransform>();
}

void LayoutGroup::SetPadding(const Padding& p) {
    padding = p;
    SetDirty();
}

void LayoutGroup::SetDirty() {
    if (auto* rt = GetSceneObject().GetComponent<RectTransform>()) {
        rt->MarkLayoutDirty();
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    const SceneObject& object = GetSceneObject();
    const size_t n = object.ChildCount();
    for (size_t i = 0; i < n; ++i) {
        SceneObject* child = object.GetChild(i);
        if (child == nullptr || !child->ActiveInHierarchy()) {
            continue;
        }
        auto* rt = child->GetComponent<RectTransform>();
        if (rt == nullptr || LayoutUtility::IgnoresLayout(*rt)) {
            continue;
        }
        rectChildren_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// Reads the enum as a grid of three columns, so its values must stay in row order: 5 gives 5 % 3 =
// 2, or 1.0 across, and 5 / 3 = 1, or 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// In a width of 200 with padding 10 left and 20 right, content of 100 leaves a surplus of 70, so
// centring starts it at 10 + 35 = 45. A negative surplus moves centred content back past the
// leading padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = Rect().GetRect().size()[axis];
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child.SizeDelta()[axis]);
}

}  // namespace Engine
