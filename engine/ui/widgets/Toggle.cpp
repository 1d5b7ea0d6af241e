/*
 * Switches a check mark on and off and keeps its group informed. Clicks and both setters meet in
 * Set, which stores the state, updates the graphic, has the group turn the others off and raises
 * the event last, so listeners find the group settled.
 */
#include "engine/ui/widgets/Toggle.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace Engine {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) {
        UpdateGraphic();
        return;
    }
    isOn_ = on;
    UpdateGraphic();
    if (on) {
        if (ToggleGroup* g = group_.Get()) {
            g->NotifyOn(*this);
        }
    }
    if (notify) {
        onValueChanged.Invoke(on);
    }
}

void Toggle::UpdateGraphic() {
    if (SceneObject* g = graphic.Get()) {
        g->SetActive(isOn_);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaves the old group before joining the new one, so no group keeps a pointer to a toggle
    // that has moved on.
    if (ToggleGroup* old = group_.Get()) {
        old->Remove(*this);
    }
    group_ = group;
    if (group != nullptr) {
        group->Add(*this);
        if (isOn_) {
            group->NotifyOn(*this);
        }
    }
}

ToggleGroup* Toggle::Group() const {
    return group_.Get();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    ToggleGroup* g = group_.Get();
    if (isOn_ && g != nullptr && !g->allowSwitchOff) {
        return;
    }
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    // The group holds plain pointers, so a destroyed toggle must take itself out.
    if (ToggleGroup* old = group_.Get()) {
        old->Remove(*this);
    }
}

}  // namespace Engine
