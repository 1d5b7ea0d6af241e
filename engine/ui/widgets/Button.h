// Engine::Button: a control that raises onClick when clicked.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine {

/// Raises onClick when a press and release land on it without a drag, while it is
/// interactable. Click() raises it from code whatever the interactable state, which is how
/// tests and scripted players press buttons. Subclasses may override the pointer handlers
/// (a repeat-while-held button reacts to down and up instead of clicks).
class Button : public Selectable, public PointerClickHandler {
public:
    Event<> onClick;

    /// Raises onClick now (ignores interactable).
    void Click();
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace Engine
