// Pebblewick: the developers' object picker, which outlines what lies under the mouse.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"

namespace Quarn::Framework {

/// F3 switches picking on and off (with a console line). While on, each frame the object under
/// the mouse is highlighted: the first interface element hit there, else the collider the
/// camera's ray through the mouse hits (nothing hit: the highlight stays). A collider gets a
/// separate "Highlight" object of its shape and size at its place; an interface element a
/// child "UIHighlight" of its size in translucent green. Switching off removes the highlight.
/// A development aid: only builds with assertions place it.
class Pebblewick : public Engine::Component {
public:
    bool isSelecting = false;
    /// The highlight shown now, or null.
    Engine::Ref<Engine::SceneObject> highlightObject;
    /// The colour of a collider's highlight.
    Engine::Color highlightColor{1.0f, 0.85f, 0.2f, 0.45f};

    /// Replaces the highlight by one of target.
    void Highlight(Engine::SceneObject& target);
    /// Removes the highlight, if any.
    void ClearHighlight();

    void OnUpdate() override;
    void OnDestroy() override;

private:
    Engine::SceneObject* PickUnderPointer() const;
};

}  // namespace Quarn::Framework
