// UIButtonDispatcherListener: bus events turned into button clicks.
#include "framework/events/UIButtonDispatcherListener.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"

namespace Quarn::Event {

void UIButtonDispatcherListener::OnCreate() {
    // Authored names escape the compiler: say so when one names no declared event.
    if (!Bus::IsDeclared(regeisterEventName)) {
        Engine::Log::Error("UIButtonDispatcherListener: \"{0}\" is not a declared bus event",
                           regeisterEventName);
    }
    if (!button) {
        button = GetComponent<Engine::Button>();
    }
}

void UIButtonDispatcherListener::OnStart() {
    subscription_ = Dispatcher::Instance()->Subscribe(regeisterEventName, this,
                                                      &UIButtonDispatcherListener::OnEvent);
}

void UIButtonDispatcherListener::OnDestroy() {
    subscription_.Reset();
}

void UIButtonDispatcherListener::OnEvent(EventArgs&) {
    if (Engine::Button* target = button.Get()) {
        target->Click();
    }
}

}  // namespace Quarn::Event
