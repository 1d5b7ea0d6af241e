// UIButtonDispatcher: button clicks onto the bus.
#include "framework/events/UIButtonDispatcher.h"

#include "engine/core/SceneObject.h"
#include "framework/events/Dispatcher.h"

namespace Quarn::Event {

void UIButtonDispatcher::OnCreate() {
    if (!button) {
        button = GetComponent<Engine::Button>();
    }
    if (Engine::Button* target = button.Get()) {
        target->onClick.Add(this, &UIButtonDispatcher::OnClick);
    }
}

void UIButtonDispatcher::OnClick() {
    Dispatcher::Instance()->Dispatch(onClickEventName);
}

}  // namespace Quarn::Event
