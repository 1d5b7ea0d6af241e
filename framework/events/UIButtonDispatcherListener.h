// UIButtonDispatcherListener: clicks its button when a bus event arrives.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/widgets/Button.h"
#include "framework/events/EventArgs.h"
#include "framework/events/Subscription.h"

namespace Quarn::Event {

/// The reverse of UIButtonDispatcher: when the named event arrives, whatever its arguments,
/// it raises its button's click so every click listener runs as if the button were pressed
/// (also when the button is not interactable).
class UIButtonDispatcherListener : public Engine::Component {
public:
    /// A listener of eventName for button (null: the button on its own object).
    explicit UIButtonDispatcherListener(std::string eventName = {},
                                        Engine::Button* authored = nullptr)
        : regeisterEventName(std::move(eventName)), button(authored) {}

    /// The event that clicks the button (the authored field's name is spelled so).
    std::string regeisterEventName;
    /// The button it clicks.
    Engine::Ref<Engine::Button> button;

    /// Takes its own object's button when none is authored.
    void OnCreate() override;
    /// Registers for the event.
    void OnStart() override;
    /// Stops hearing the event.
    void OnDestroy() override;

private:
    void OnEvent(EventArgs& args);

    Subscription subscription_;
};

}  // namespace Quarn::Event
