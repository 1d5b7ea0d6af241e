/*
 * Scrolls by moving the content's anchored position and measures the result by comparing content
 * and viewport bounds in the viewport's local space. Drags and ScrollBy first move the content
 * freely, then go through SetNormalizedPosition, which pulls it back within its limits. No scroll
 * position is stored: it is worked out from the two rectangles each time, so it stays right when
 * the content changes size.
 */
#include "engine/ui/widgets/ScrollRect.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) {
        return v;
    }
    return GetSceneObject().GetComponent<RectTransform>();
}

Engine::Rect ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    return v != nullptr ? v->GetRect() : Engine::Rect{};
}

Engine::Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (c == nullptr || v == nullptr) {
        return {};
    }
    // Content is a direct child of the viewport in every scroll view we build; a deeper one is
    // mapped through the root space.
    glm::vec2 corners[4];
    c->GetRootCorners(corners);
    // Starts with the extremes swapped, so the first corner replaces both and the box grows from
    // there.
    glm::vec2 lo(1e30f);
    glm::vec2 hi(-1e30f);
    for (const glm::vec2& corner : corners) {
        const glm::vec2 p = v->RootToLocal(corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 ScrollRect::ContentSize() const {
    return ContentBounds().size();
}
glm::vec2 ScrollRect::ViewportSize() const {
    return ViewBounds().size();
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    const Engine::Rect c = ContentBounds();
    const Engine::Rect v = ViewBounds();
    glm::vec2 result(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        // The room is how far the content can travel. With a viewport from 0 to 100 and content
        // from -150 to 150, the room is 200 and the position (0 - -150) / 200 = 0.75.
        const float room = c.size()[axis] - v.size()[axis];
        if (room <= 0.0f) {
            result[axis] = v.min()[axis] > c.min()[axis] ? 1.0f : 0.0f;
            continue;
        }
        result[axis] = (v.min()[axis] - c.min()[axis]) / room;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    const Engine::Rect cb = ContentBounds();
    const Engine::Rect vb = ViewBounds();
    glm::vec2 delta(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float room = cb.size()[axis] - vb.size()[axis];
        const float t = std::clamp(position[axis], 0.0f, 1.0f);
        // The inverse of NormalizedPosition: with the viewport at 0 to 100 and a room of 200,
        // position 1 puts the content's lower edge at -200 and its top at 100, level with the
        // viewport's. Content without room is aligned left and top whatever position was asked
        // for.
        const float desiredMin = room > 0.0f ? vb.min()[axis] - t * room
                                             : (axis == 0 ? vb.xMin() : vb.yMax() - cb.height);
        delta[axis] = desiredMin - cb.min()[axis];
    }
    if (delta != glm::vec2(0.0f)) {
        c->SetAnchoredPosition(c->AnchoredPosition() + delta);
        onValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, NormalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({NormalizedPosition().x, value});
}

void ScrollRect::Clamp() {
    // Looks like a round trip but moves overshooting content back, because the setter limits the
    // position to 0..1.
    SetNormalizedPosition(NormalizedPosition());
}

void ScrollRect::ScrollBy(glm::vec2 delta) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    if (!horizontal) {
        delta.x = 0.0f;
    }
    if (!vertical) {
        delta.y = 0.0f;
    }
    c->SetAnchoredPosition(c->AnchoredPosition() + delta);
    // Read after the move despite its name, so it can lie outside 0..1 when the content was pushed
    // past an end.
    const glm::vec2 before = NormalizedPosition();
    const glm::vec2 clamped = glm::clamp(before, glm::vec2(0.0f), glm::vec2(1.0f));
    SetNormalizedPosition(clamped);
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (c == nullptr || v == nullptr || data.system == nullptr) {
        return;
    }
    // From the press point, so the content stays under the finger through the drag threshold.
    auto local = data.system->ScreenToLocal(*v, data.pressPosition);
    if (!local) {
        return;
    }
    dragging_ = true;
    dragStartLocal_ = *local;
    dragStartContent_ = c->AnchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!dragging_ || c == nullptr || v == nullptr || data.system == nullptr) {
        return;
    }
    auto local = data.system->ScreenToLocal(*v, data.position);
    if (!local) {
        return;
    }
    // Measured from the start of the drag rather than added up per event, so after overshooting an
    // end the content lines up with the pointer again once it returns.
    glm::vec2 target = dragStartContent_ + (*local - dragStartLocal_);
    if (!horizontal) {
        target.x = c->AnchoredPosition().x;
    }
    if (!vertical) {
        target.y = c->AnchoredPosition().y;
    }
    c->SetAnchoredPosition(target);
    Clamp();
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

}  // namespace Engine
