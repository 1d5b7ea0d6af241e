// Engine::LayoutElement: explicit layout sizes for one element.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine {

/// Overrides the sizes a layout group sees for this element (a value below 0 leaves the
/// other sources' value), with priority 1 over images and texts, or takes the element out of
/// its group's layout with ignoreLayout. Subclasses may compute values in the input passes.
class LayoutElement : public Component, public LayoutInput, public LayoutIgnorer {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    int layoutPriority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
    bool IgnoreLayout() const override { return ignoreLayout; }
    /// Marks the layout dirty after changing values.
    void SetDirty();
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
};

}  // namespace Engine
