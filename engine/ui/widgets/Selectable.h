// Engine::Selectable: the base of controls that take pointer input.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiGeneration.h"

namespace Engine {

class Graphic;

/// A control with an interactable switch and a colour tint on its target graphic for its
/// state (normal, pressed, disabled). It is interactable only when its own switch is on, it
/// is enabled and every canvas group above it (up to one that ignores parent groups) is
/// interactable. Subclasses react to the pointer through the virtual handlers.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    Selectable() { UiGeneration::Bump(); }
    ~Selectable() override { UiGeneration::Bump(); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    /// Whether it reacts to input now (see the class comment).
    bool IsInteractable() const;
    /// Whether a press on it is being held.
    bool IsPressed() const { return pressed_; }

    /// The graphic tinted by state (the first graphic on the object when not set).
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnCreate() override;

    /// The tint for the current state.
    Color StateColor() const;

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace Engine
