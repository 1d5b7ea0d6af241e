/*
 * Click() skips the IsInteractable() check that pointer clicks must pass.
 */
#include "engine/ui/widgets/Button.h"

namespace Engine {

void Button::Click() {
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

}  // namespace Engine
