// UIButtonDispatcher: button clicks onto the bus.
#include "framework/events/UIButtonDispatcher.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/events/AuthoredEvent.h"
#include "framework/events/BusEvents.h"

namespace Quarn::Event {

void UIButtonDispatcher::OnCreate() {
    // Authored names escape the compiler: say so when one names no declared event.
    if (!Bus::IsDeclared(onClickEventName)) {
        Engine::Log::Error("UIButtonDispatcher: \"{0}\" is not a declared bus event",
                           onClickEventName);
    }
    if (!button) {
        button = GetComponent<Engine::Button>();
    }
    if (Engine::Button* target = button.Get()) {
        target->onClick.Add(this, &UIButtonDispatcher::OnClick);
    }
}

void UIButtonDispatcher::OnClick() {
    Bus::SendAuthored(onClickEventName);
}

}  // namespace Quarn::Event
