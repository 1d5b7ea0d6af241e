/*
 * Subscribes to the toggle at creation, passes each change on to two object lists, and
 * unsubscribes at destruction so the toggle keeps no handler to this component.
 */
#include "framework/widgets/ToggleObjSwitch.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/widgets/Toggle.h"

namespace Quarn::UI {

void ToggleObjSwitch::OnCreate() {
    m_Toggle = GetSceneObject().GetComponent<Engine::Toggle>();
    if (m_Toggle) {
        m_Toggle->onValueChanged.Add(this, &ToggleObjSwitch::OnValueChanged);
    }
}

void ToggleObjSwitch::OnDestroy() {
    if (m_Toggle) {
        m_Toggle->onValueChanged.Remove(this, &ToggleObjSwitch::OnValueChanged);
    }
}

void ToggleObjSwitch::OnValueChanged(bool isOn) {
    for (const auto& object : m_OnObjs) {
        if (object) {
            object->SetActive(isOn);
        }
    }
    // This list runs second, so an object in both lists ends up with !isOn.
    for (const auto& object : m_OffObjs) {
        if (object) {
            object->SetActive(!isOn);
        }
    }
}

}  // namespace Quarn::UI
