// Engine::ContentSizeFitter: sizes its own rect to its content.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine {

/// Sets its rect's size on each fitted axis to the minimum or preferred size its object's
/// layout sources report (a label's text, a group's children), keeping the anchors. After a
/// rebuild in which its rect's size changed, OnRectTransformDimensionsChange runs (subclasses
/// add to it).
class ContentSizeFitter : public Component, public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool ControlsSelf() const override { return true; }
    /// Called after a rebuild changed the rect's size.
    virtual void OnRectTransformDimensionsChange() {}
    /// Marks the layout dirty after changing modes.
    void SetDirty();
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void Fit(int axis, FitMode mode);
};

}  // namespace Engine
