/*
 * Measures and places children in a single row or column. CalcAlongAxis stores the group's totals
 * for an axis, and SetChildrenAlongAxis reads them back to share out the actual size, so measuring
 * has to come first. Both take child sizes from GetChildSizes, which keeps them consistent. Along
 * the stacking direction sizes and spacing add up; across it the largest child decides and each
 * child is placed on its own.
 */
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/layout/LayoutUtility.h"

namespace Engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so its slot can't shrink below it.
    if (!controlSize) {
        min = child.SizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        const Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
        min = LayoutUtility::GetMinSize(child, a);
        preferred = LayoutUtility::GetPreferredSize(child, a);
        flexible = LayoutUtility::GetFlexibleSize(child, a);
    }
    // Applies to uncontrolled children too: the slot then grows while the child keeps its own size
    // inside it.
    if (forceExpand) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True for the axis across the stacking direction: a row (isVertical false) gives false for
    // axis 0 and true for axis 1, and a column the reverse.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = RectChildren();
    for (RectTransform* child : children) {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after the last child as well. With padding 20, spacing 10 and children
    // of 50 and 70, the sum is 160 and the total 150. An empty group has no gap to remove and
    // keeps just its padding.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // A child may report a preferred size below its minimum. Raising the total keeps the
    // difference that SetChildrenAlongAxis divides by from being negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Rect().GetRect().size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float innerSize = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
    const auto& children = RectChildren();

    if (alongOtherAxis) {
        for (RectTransform* child : children) {
            float min = 0;
            float preferred = 0;
            float flexible = 0;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child fills the inner size, while others stop at their preferred size.
            // With size 100, padding 20, minimum 30 and preferred 50, the result is 80 or 50.
            const float required = std::clamp(innerSize, min, flexible > 0 ? size : preferred);
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within its slot: a child of 40 in a slot
                // of 80 at alignment 0.5 moves by 20.
                const float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // Nothing can absorb the surplus, so the whole block is shifted by the alignment. The
        // padding is taken off because the stored total includes it and GetStartOffset is given
        // the content size alone.
        if (GetTotalFlexibleSize(axis) == 0) {
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        } else if (GetTotalFlexibleSize(axis) > 0) {
            // Space for each unit of flexibility: a surplus of 60 over flexible sizes 1 and 2
            // gives 20, so the children grow by 20 and 40.
            flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    // How far children grow from minimum towards preferred. Totals of 100 and 200 in a size of 150
    // give 0.5. Below the total minimum it stays 0, so children overflow instead of shrinking
    // further. Equal totals skip the division by zero.
    float minMaxLerp = 0.0f;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = std::clamp(
            (size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
            0.0f, 1.0f);
    }
    const size_t count = children.size();
    for (size_t k = 0; k < count; ++k) {
        // Reversing changes only the order of visiting; positions still run from the start, so the
        // last child comes first.
        RectTransform* child = children[reverseArrangement ? count - 1 - k : k];
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Advances by the slot's size, not the child's own, so an uncontrolled child still takes
        // up its whole share.
        pos += childSize + spacing;
    }
}

}  // namespace Engine
