// Engine::ToggleGroup: keeps at most one of its toggles on.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class Toggle;

/// Toggles that join a group switch each other off: turning one on turns every other member
/// off. With allowSwitchOff false (the default) the toggle that is on stays on when clicked.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    /// Whether any member is on.
    bool AnyTogglesOn() const;
    /// The members that are on.
    std::vector<Toggle*> ActiveToggles() const;
    /// Turns every member off (raising their events).
    void SetAllTogglesOff();
    /// The members, in joining order.
    const std::vector<Toggle*>& Toggles() const { return toggles_; }

private:
    friend class Toggle;
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    void NotifyOn(Toggle& toggle);

    std::vector<Toggle*> toggles_;
};

}  // namespace Engine
