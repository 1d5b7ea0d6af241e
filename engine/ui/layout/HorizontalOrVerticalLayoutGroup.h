// Engine::HorizontalOrVerticalLayoutGroup: children in one row or one column.
#pragma once

#include "engine/ui/layout/LayoutGroup.h"

namespace Engine {

/// Places children one after the other along its axis with spacing between them. With
/// childControlWidth/Height it sizes children from their layout values: the minimum when
/// space is short, the preferred when it suffices, and shares what is left by flexible size
/// (childForceExpand counts every child as flexible). Without control, children keep their
/// own size and are only positioned. Across its axis each child is aligned by childAlignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

protected:
    /// Computes this group's sizes on one axis.
    void CalcAlongAxis(int axis, bool isVertical);
    /// Places the children on one axis.
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand,
                       float& min, float& preferred, float& flexible) const;
};

}  // namespace Engine
