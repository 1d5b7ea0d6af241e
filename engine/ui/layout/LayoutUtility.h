// Engine::LayoutUtility: the combined layout values of a rect's components.
#pragma once

#include "engine/ui/RectTransform.h"

namespace Engine {

/// Reads what the layout sources on a rect's object say, combined by priority (see
/// LayoutInput): minimum, preferred (never below the minimum) and flexible size per axis.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, Axis axis);
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);
    /// Whether a layout ignorer on the object takes it out of group layout.
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace Engine
