// The interfaces UI components implement to receive routed pointer events.
#pragma once

#include <glm/vec2.hpp>

namespace Engine {

class PerspectiveCamera;
class SceneObject;
class UiSystem;

/// What a pointer handler is told: the pointer, where it is (screen pixels, y up), where it
/// went down, its movement since the last event, and the object the press hit.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
    SceneObject* pressedObject = nullptr;
    bool dragging = false;
    UiSystem* system = nullptr;
};

/// Receives a press on its object or a child that does not handle it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

/// Receives the release of a press that went to it, wherever the pointer is then.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

/// Receives a click: press and release over the same handler, without a drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

/// Receives drags that start on its object or a child without a drag handler of its own.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
    virtual void OnDrag(PointerEventData& data) = 0;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

/// A component on a raycast target (or above it) that may refuse hits at some screen points.
/// camera is the world camera for world-space canvases and nullptr for overlays.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(glm::vec2 screenPoint,
                                        const PerspectiveCamera* camera) const = 0;
};

}  // namespace Engine
