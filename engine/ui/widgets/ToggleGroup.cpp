/*
 * Keeps the member list and turns the other members off when one reports that it is on. Members
 * call in through Toggle, and the group answers through SetIsOn, so their events are raised.
 */
#include "engine/ui/widgets/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/widgets/Toggle.h"

namespace Engine {

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_) {
        if (t->IsOn()) {
            out.push_back(t);
        }
    }
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = allowSwitchOff;
    allowSwitchOff = true;
    // Walks a copy, because a listener called by SetIsOn may add or remove members and upset the
    // iteration.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        t->SetIsOn(false);
    }
    allowSwitchOff = allow;
}

void ToggleGroup::Add(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) {
        toggles_.push_back(&toggle);
    }
}

void ToggleGroup::Remove(Toggle& toggle) {
    std::erase(toggles_, &toggle);
}

void ToggleGroup::NotifyOn(Toggle& toggle) {
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (t != &toggle && t->IsOn()) {
            t->SetIsOn(false);
        }
    }
}

}  // namespace Engine
