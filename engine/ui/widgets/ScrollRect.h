// Engine::ScrollRect: a scroll view that moves its content inside a viewport.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Rect.h"

namespace Engine {

class RectTransform;

/// Drags move content (a child of viewport) along the enabled axes, clamped so the content
/// never leaves a gap at either end. The normalized position is 0..1 per axis: horizontal 0
/// shows the left edge, vertical 1 shows the top (so "move to the top" is vertical 1). When
/// the content is no bigger than the viewport it rests at the top-left. onValueChanged
/// reports the normalized position after every move.
class ScrollRect : public Component, public DragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    Event<glm::vec2> onValueChanged;

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    /// The content's size and the viewport's size.
    glm::vec2 ContentSize() const;
    glm::vec2 ViewportSize() const;
    /// The content's rect in the viewport's local space.
    Engine::Rect ContentBounds() const;
    /// The viewport's rect in its local space.
    Engine::Rect ViewBounds() const;
    /// Moves the content by a delta in viewport units (clamped).
    void ScrollBy(glm::vec2 delta);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    RectTransform* View() const;
    void Clamp();

    glm::vec2 dragStartContent_{0.0f};
    glm::vec2 dragStartLocal_{0.0f};
    bool dragging_ = false;
};

}  // namespace Engine
