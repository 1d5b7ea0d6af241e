// Engine::Slider: a value between a minimum and a maximum, set by dragging.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine {

class RectTransform;

/// Holds value in [minValue, maxValue] (whole numbers only when wholeNumbers). Pressing or
/// dragging on it (while interactable) sets the value from the pointer's place along its rect;
/// the fill rect's anchors and the handle rect's anchors follow the normalised value. Setting
/// a value raises onValueChanged when it changes.
class Slider : public Selectable, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    /// Sets the range; the value is clamped into it.
    void SetRange(float min, float max);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole);
    float Value() const { return value_; }
    /// Sets the value (clamped, rounded when whole numbers), raising onValueChanged on change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData&) override {}
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void FromPointer(PointerEventData& data);
    void UpdateVisuals();

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

}  // namespace Engine
