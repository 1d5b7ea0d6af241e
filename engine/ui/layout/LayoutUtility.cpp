/*
 * Combines what several layout sources on one object report into a single number per property.
 * Each getter passes Property a small function that reads one value, and Property picks the winner
 * from the roles LayoutParts found.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/SceneObject.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/layout/LayoutParts.h"

namespace Engine {

namespace {

// With priority 0 reporting 50 and priority 1 reporting 30, the result is 30; if the latter
// reports -1, it stays 50. Two sources of priority 1 reporting 30 and 40 give 40. The fallback is
// returned when no source has an opinion.
template <class Getter>
float Property(const RectTransform& rect, Getter get, float fallback) {
    const RectTransform::LayoutParts& parts = LayoutParts::Of(rect);
    int best = INT_MIN;
    float result = fallback;
    for (LayoutInput* input : parts.inputs) {
        const int priority = input->LayoutPriority();
        if (priority < best) {
            continue;
        }
        const float value = get(*input);
        // Skipped before best is raised, so a high-priority source without an opinion does not
        // shut out lower ones.
        if (value < 0.0f) {
            continue;
        }
        if (priority > best) {
            result = value;
            best = priority;
        } else if (value > result) {
            result = value;
        }
    }
    return result;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal ? Property(
                                          rect, [](LayoutInput& i) { return i.MinWidth(); }, 0.0f)
                                    : Property(
                                          rect, [](LayoutInput& i) { return i.MinHeight(); }, 0.0f);
}

// Minimum and preferred are resolved separately and may come from different components; a minimum
// of 80 with a preferred size of 50 gives 80.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    if (axis == Axis::Horizontal) {
        return std::max(Property(
                            rect, [](LayoutInput& i) { return i.MinWidth(); }, 0.0f),
                        Property(
                            rect, [](LayoutInput& i) { return i.PreferredWidth(); }, 0.0f));
    }
    return std::max(Property(
                        rect, [](LayoutInput& i) { return i.MinHeight(); }, 0.0f),
                    Property(
                        rect, [](LayoutInput& i) { return i.PreferredHeight(); }, 0.0f));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal
               ? Property(
                     rect, [](LayoutInput& i) { return i.FlexibleWidth(); }, 0.0f)
               : Property(
                     rect, [](LayoutInput& i) { return i.FlexibleHeight(); }, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    const RectTransform::LayoutParts& parts = LayoutParts::Of(rect);
    return parts.ignorer != nullptr && parts.ignorer->IgnoreLayout();
}

}  // namespace Engine
