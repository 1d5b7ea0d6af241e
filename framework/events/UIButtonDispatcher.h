// UIButtonDispatcher: sends a bus event when its button is clicked.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/widgets/Button.h"

namespace Quarn::Event {

/// Connects an authored button to the bus: each click sends the named event with an empty
/// argument array, when the catalogue declares it (SendAuthored). Several events
/// ("OpenSetting", "OpenQuest") have such buttons as their only senders.
class UIButtonDispatcher : public Engine::Component {
public:
    /// A dispatcher of eventName for button (null: the button on its own object).
    explicit UIButtonDispatcher(std::string eventName = {}, Engine::Button* authored = nullptr)
        : onClickEventName(std::move(eventName)), button(authored) {}

    /// The event sent on each click.
    std::string onClickEventName;
    /// The button it listens to.
    Engine::Ref<Engine::Button> button;

    /// Takes its own object's button when none is authored and listens to its clicks.
    void OnCreate() override;

private:
    void OnClick();
};

}  // namespace Quarn::Event
