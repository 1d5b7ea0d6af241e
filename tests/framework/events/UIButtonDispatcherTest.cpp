// Tests of the two button bridges of the bus.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/UIButtonDispatcher.h"
#include "framework/events/UIButtonDispatcherListener.h"

namespace Quarn::Event {
namespace {

// Checks both directions between buttons and the bus: a click that sends a named event, and a
// named event that clicks a button. Each test attaches a bridge component to an object with a
// button, then drives one side and counts on the other. A frame must run before the listening
// bridge hears anything, and again after its object is destroyed.
struct Counter {
    void On(EventArgs& args) {
        ++calls;
        lastArgCount = args.size();
    }
    int calls = 0;
    // Starts at a value no test sends, so a 0 afterwards proves that an empty array arrived.
    std::size_t lastArgCount = 99;
};

class UIButtonDispatcherTest : public ::testing::Test {
protected:
    void Frame() { world.Step(1.0f / 60.0f); }

    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Dispatcher& bus = *Dispatcher::Instance();
};

TEST_F(UIButtonDispatcherTest, ClickSendsTheEventWithNoArguments) {
    Counter counter;
    Subscription held = bus.Subscribe("OpenSetting", &counter, &Counter::On);
    auto& object = world.CreateObject("SettingButton");
    auto& button = object.AddComponent<Engine::Button>();
    object.AddComponent<UIButtonDispatcher>("OpenSetting");

    button.Click();
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.lastArgCount, 0u);
}

TEST_F(UIButtonDispatcherTest, ListenerClicksItsButtonWhateverTheArgumentsUntilDestroyed) {
    auto& object = world.CreateObject("CloseButton");
    auto& button = object.AddComponent<Engine::Button>();
    // Makes the button refuse interaction beforehand, so the two counted clicks show that the
    // bridge does not depend on it.
    button.SetInteractable(false);
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    object.AddComponent<UIButtonDispatcherListener>("ClosePanel");
    Frame();  // registers when it starts

    bus.Dispatch("ClosePanel", EventArgs{std::string("ignored"), 3});
    bus.Dispatch("ClosePanel");
    EXPECT_EQ(clicks, 2) << "arguments are ignored; a non-interactable button is clicked too";

    object.Destroy();
    Frame();
    EXPECT_EQ(bus.HandlerCount("ClosePanel"), 0u);
    bus.Dispatch("ClosePanel");
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace Quarn::Event
