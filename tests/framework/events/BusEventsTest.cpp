// Tests of the declared bus: the catalogue's names, typed sends, payload reads and identity.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "framework/events/AuthoredEvent.h"
#include "framework/events/BusEvents.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Bus {
namespace {

struct Listener {
    void OnToast(Event::EventArgs& args) {
        ++calls;
        const std::string* text = Payload<Toast, 0>(args);
        last = text != nullptr ? *text : "<none>";
    }
    int calls = 0;
    std::string last;
};

class BusEventsTest : public ::testing::Test {
protected:
    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Event::Dispatcher& bus = *Event::Dispatcher::Instance();
    Listener listener;
};

// A wrong payload or a payload of the wrong length must not build a send.
static_assert(PayloadOf<Toast, const char*>);
static_assert(PayloadOf<Toast, std::string>);
static_assert(!PayloadOf<Toast>);
static_assert(!PayloadOf<Toast, int>);
static_assert(!PayloadOf<Toast, std::string, std::string>);
static_assert(PayloadOf<StartChallenge, std::string, int>);
static_assert(!PayloadOf<StartChallenge, int, std::string>);
static_assert(!PayloadOf<ShowLoadingIcon, int>);

TEST(BusCatalogueTest, NamesAreUniqueAndKeepTheirTexts) {
    std::set<std::string_view> seen;
    for (std::string_view name : kDeclaredEvents) {
        EXPECT_TRUE(seen.insert(name).second) << name << " is declared twice";
    }
    // The texts travel between subsystems and through authored data, so they are fixed.
    EXPECT_EQ(NotifyDiscord_DEV::name, "NotifyDiscord_DEV");
    EXPECT_TRUE(IsDeclared("ScrollBook_ScrollViewOnly")) << "named here, declared with scrolls";
    EXPECT_EQ(OnLeaveInLobby::name, "OnLeaveInLobby");
    EXPECT_TRUE(IsDeclared("OnLeaveLobby"));
    EXPECT_FALSE(IsDeclared("onLeaveLobby"));
    EXPECT_FALSE(IsDeclared(""));
}

TEST_F(BusEventsTest, ASendBoxesEachElementAsDeclared) {
    Event::Subscription held = Subscribe<Toast>(bus, &listener, &Listener::OnToast);
    // A text literal arrives as the declared std::string, never as a const char*.
    Send<Toast>("hello");
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.last, "hello");

    // Senders outside the catalogue (authored buttons) reach the same handler with no payload.
    bus.Dispatch("Toast");
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(listener.last, "<none>");
}

TEST_F(BusEventsTest, PayloadReadsCheckLengthAndType) {
    Event::EventArgs good{std::string("Sub1"), 3};
    ASSERT_NE((Payload<StartChallenge, 1>(good)), nullptr);
    EXPECT_EQ(*(Payload<StartChallenge, 1>(good)), 3);
    Event::EventArgs wrongType{std::string("Sub1"), 3.0};
    EXPECT_EQ((Payload<StartChallenge, 1>(wrongType)), nullptr);
    Event::EventArgs shortArgs{std::string("Sub1")};
    EXPECT_EQ((Payload<StartChallenge, 1>(shortArgs)), nullptr);
}

TEST_F(BusEventsTest, TheHandleRemovesItsHandlerAndANamedEventIsHeardWithoutItsPayload) {
    {
        Event::Subscription first = Subscribe<Toast>(&listener, &Listener::OnToast);
        Event::Subscription second = Subscribe<Toast>(&listener, &Listener::OnToast);
        EXPECT_EQ(bus.HandlerCount(Toast::name), 2u);
        first.Reset();
        EXPECT_EQ(bus.HandlerCount(Toast::name), 1u);
    }
    EXPECT_EQ(bus.HandlerCount(Toast::name), 0u);

    // An event declared with a feature's payload, heard by its name alone.
    Event::Subscription named =
        Subscribe<Named<"StartSelectWeapon">>(&listener, &Listener::OnToast);
    bus.Dispatch("StartSelectWeapon");
    EXPECT_EQ(listener.calls, 1);
}

// Named takes only names the catalogue has; a misspelt one does not build.
template <EventName N>
concept Nameable = requires {
    Named<N>::name;
};
static_assert(Nameable<"MeetBlackSmith">);
static_assert(!Nameable<"MeetBlacksmith">);

TEST(BusCatalogueTest, AuthoredNamesReachTheBusOnlyWhenDeclared) {
    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Listener listener;
    Event::Subscription held =
        Event::Dispatcher::Instance()->Subscribe("Toastt", &listener, &Listener::OnToast);
    Event::Subscription declared = Subscribe<Toast>(&listener, &Listener::OnToast);
    Engine::LogCapture log;
    SendAuthored("Toastt");
    EXPECT_EQ(listener.calls, 0) << "a misspelt authored name sends nothing";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Toastt\" is not a declared bus event"));
    SendAuthored("Toast");
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.last, "<none>");
}

}  // namespace
}  // namespace Quarn::Bus
