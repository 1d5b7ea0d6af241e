/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle. Every change
 * ends in Set, which limits and rounds the value, redraws and then raises the event. Pointer input
 * is turned into a fraction of the track first and takes the same path.
 */
#include "engine/ui/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void Slider::SetRange(float min, float max) {
    min_ = min;
    // A maximum below the minimum collapses the range: SetRange(5, 2) gives 5 to 5.
    max_ = std::max(min, max);
    // Setting the present value again fits it to the new range, and raises onValueChanged if that
    // alters it.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Set(float value, bool notify) {
    // NaN and infinities become the minimum, since clamping would let NaN through.
    float v = std::isfinite(value) ? std::clamp(value, min_, max_) : min_;
    if (whole_) {
        v = std::round(v);
    }
    // Compared after clamping, so pushing further past an end raises no event.
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Invoke(v);
    }
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis =
        (direction == Direction::BottomToTop || direction == Direction::TopToBottom) ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 min(0.0f);
        glm::vec2 max(1.0f);
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the other axis stays
        // fully stretched.
        if (reverse) {
            min[axis] = 1.0f - t;
        } else {
            max[axis] = t;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 min(0.0f);
        glm::vec2 max(1.0f);
        min[axis] = max[axis] = reverse ? 1.0f - t : t;
        handle->SetAnchors(min, max);
    }
}

void Slider::FromPointer(PointerEventData& data) {
    if (!IsInteractable() || data.system == nullptr) {
        return;
    }
    // The fill's parent (the fill area) is the track when there is one.
    RectTransform* track = GetSceneObject().GetComponent<RectTransform>();
    if (RectTransform* fill = fillRect.Get()) {
        if (RectTransform* area = fill->ParentRect()) {
            track = area;
        }
    }
    if (track == nullptr) {
        return;
    }
    auto local = data.system->ScreenToLocal(*track, data.position);
    if (!local) {
        return;
    }
    const Rect r = track->GetRect();
    const int axis =
        (direction == Direction::BottomToTop || direction == Direction::TopToBottom) ? 1 : 0;
    const float size = r.size()[axis];
    if (size <= 0.0f) {
        return;
    }
    // On a track from -50 to 50, a pointer at 25 gives 75 / 100 = 0.75, which a reversed direction
    // turns into 0.25.
    float t = ((*local)[axis] - r.min()[axis]) / size;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    // The base handler records the press before the value moves, so listeners already see
    // IsPressed.
    Selectable::OnPointerDown(data);
    FromPointer(data);
}

void Slider::OnBeginDrag(PointerEventData& data) {
    FromPointer(data);
}
void Slider::OnDrag(PointerEventData& data) {
    FromPointer(data);
}
void Slider::OnEnable() {
    UpdateVisuals();
}

}  // namespace Engine
