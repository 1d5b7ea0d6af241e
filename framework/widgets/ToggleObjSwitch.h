// ToggleObjSwitch: a toggle that switches two groups of objects.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
class Toggle;
}  // namespace Engine

namespace Quarn::UI {

/// When its toggle turns on, every object of m_OnObjs becomes active and every one of
/// m_OffObjs inactive (in list order); off does the reverse. Nothing is applied before the
/// first change, so the objects start as the template left them.
class ToggleObjSwitch : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> m_OnObjs;
    std::vector<Engine::Ref<Engine::SceneObject>> m_OffObjs;
    /// The toggle listened to (the one on this object, taken at creation).
    Engine::Ref<Engine::Toggle> m_Toggle;

    void OnCreate() override;
    void OnDestroy() override;

    /// Applies the state for isOn.
    void OnValueChanged(bool isOn);
};

}  // namespace Quarn::UI
