// Engine::LayoutGroup: the base of components that place their children.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine {

/// Padding inside a group's rect, in UI units.
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

/// A layout group places its active children (those not ignoring layout) inside its rect,
/// minus padding, and reports the size it needs to its own parent. Children are placed by
/// anchoring them to the top-left of the group; positions along y count downwards from the
/// top edge. childAlignment aligns the block when the group has room to spare. Subclasses
/// implement the two input passes and the two placing passes; the helpers here are the ones
/// every group shares (and that a custom grid needs to override cell placement).
class LayoutGroup : public Component, public LayoutInput, public LayoutController {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Sets padding and marks the layout dirty.
    void SetPadding(const Padding& p);
    /// Marks the layout dirty (after changing a public field).
    void SetDirty();

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin_[0]; }
    float PreferredWidth() const override { return totalPreferred_[0]; }
    float FlexibleWidth() const override { return totalFlexible_[0]; }
    float MinHeight() const override { return totalMin_[1]; }
    float PreferredHeight() const override { return totalPreferred_[1]; }
    float FlexibleHeight() const override { return totalFlexible_[1]; }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

protected:
    /// The group's own rect transform.
    RectTransform& Rect() const;
    /// The children taking part in layout, collected by CalculateLayoutInputHorizontal.
    const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }
    /// Records this group's sizes on one axis (0 horizontal, 1 vertical).
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    /// Child alignment as a fraction on an axis (0, 0.5 or 1; y counts from the top).
    float GetAlignmentOnAxis(int axis) const;
    /// The leading padding plus the alignment's share of the room left after requiredSpace.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// Places a child at pos from the left (axis 0) or top (axis 1) edge with a size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    /// Places a child at pos keeping its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

}  // namespace Engine
