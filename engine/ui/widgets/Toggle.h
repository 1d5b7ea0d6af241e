// Engine::Toggle: an on/off control, optionally one of a group.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/widgets/Selectable.h"

namespace Engine {

class ToggleGroup;

/// Flips isOn when clicked (while interactable) and raises onValueChanged with the new value.
/// Its graphic (a check mark) is shown exactly while it is on. In a group, turning one on
/// turns the others off, and a toggle that is on cannot be clicked off unless the group
/// allows switching all off.
class Toggle : public Selectable, public PointerClickHandler {
public:
    Event<bool> onValueChanged;
    /// The check mark, shown while on.
    Ref<SceneObject> graphic;

    bool IsOn() const { return isOn_; }
    /// Sets the value; raises onValueChanged when it changes.
    void SetIsOn(bool on);
    /// Sets the value without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);
    /// Joins a group (nullptr leaves it).
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const;

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace Engine
