// Tests of the event bus: order, identity of handlers, snapshot dispatch, errors and nesting.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/events/Dispatcher.h"

namespace Quarn::Event {
namespace {

// A listener that records its calls into a shared journal under its own name.
struct Listener {
    Listener(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(j) {}
    void OnEvent(EventArgs& args) {
        journal.push_back(name);
        lastArgs = &args;
    }
    void OnOther(EventArgs&) { journal.push_back(name + ".other"); }

    std::string name;
    std::vector<std::string>& journal;
    EventArgs* lastArgs = nullptr;
};

// A listening component that never unregisters.
class CarelessListener : public Engine::Component {
public:
    void OnEvent(EventArgs&) { ++calls; }
    int calls = 0;
};

class DispatcherTest : public ::testing::Test {
protected:
    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Dispatcher& bus = *Dispatcher::Instance();
    std::vector<std::string> journal;
    Listener a{"a", journal}, b{"b", journal}, c{"c", journal};
};

TEST_F(DispatcherTest, UnknownOrEmptiedNamesDoNothing) {
    bus.Dispatch("NeverRegistered");
    bus.RegisterEvent("GameOver", &a, &Listener::OnEvent);
    bus.UnregisterEvent("GameOver", &a, &Listener::OnEvent);
    bus.Dispatch("GameOver");
    bus.UnregisterEvent("NeverRegistered", &a, &Listener::OnEvent);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(bus.HandlerCount("GameOver"), 0u);
}

TEST_F(DispatcherTest, HandlersRunInOrderWithTheSameArray) {
    struct Mutator {
        void Bump(EventArgs& args) { args[0] = std::any_cast<int>(args[0]) + 1; }
    } mutator;
    bus.RegisterEvent("NewDay", &a, &Listener::OnEvent);
    bus.RegisterEvent("NewDay", &mutator, &Mutator::Bump);
    bus.RegisterEvent("NewDay", &b, &Listener::OnEvent);

    EventArgs args{1};
    bus.Dispatch("NewDay", args);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a.lastArgs, &args);
    EXPECT_EQ(b.lastArgs, &args);
    EXPECT_EQ(std::any_cast<int>(args[0]), 2) << "a handler's change reaches the ones after it";
}

TEST_F(DispatcherTest, HandlerIdentityIsTargetAndMethod) {
    bus.RegisterEvent("E", &a, &Listener::OnEvent);
    bus.RegisterEvent("E", &b, &Listener::OnEvent);
    bus.RegisterEvent("E", &a, &Listener::OnEvent);
    bus.Dispatch("E");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a"})) << "twice registered runs twice";

    // Built anew from the same pair, it removes the last occurrence only.
    bus.UnregisterEvent("E", EventHandler::Of(&a, &Listener::OnEvent));
    // Same target, other method; other target, same method: neither is registered.
    bus.UnregisterEvent("E", &a, &Listener::OnOther);
    bus.UnregisterEvent("E", &c, &Listener::OnEvent);
    journal.clear();
    bus.Dispatch("E");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DispatcherTest, ChangesDuringADispatchTakeEffectFromTheNextOne) {
    struct Editor {
        Dispatcher* bus;
        Listener* later;
        Listener* added;
        void Edit(EventArgs&) {
            bus->UnregisterEvent("E", later, &Listener::OnEvent);
            bus->RegisterEvent("E", added, &Listener::OnEvent);
        }
    } editor{&bus, &b, &c};
    bus.RegisterEvent("E", &a, &Listener::OnEvent);
    bus.RegisterEvent("E", &editor, &Editor::Edit);
    bus.RegisterEvent("E", &b, &Listener::OnEvent);

    bus.Dispatch("E");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"})) << "removed b still runs, c not yet";
    bus.UnregisterEvent("E", &editor, &Editor::Edit);
    journal.clear();
    bus.Dispatch("E");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));
}

TEST_F(DispatcherTest, ThrowingHandlerStopsTheRestAndReachesTheSender) {
    struct Thrower {
        void Throw(EventArgs&) { throw std::runtime_error("handler failed"); }
    } thrower;
    bus.RegisterEvent("E", &a, &Listener::OnEvent);
    bus.RegisterEvent("E", &thrower, &Thrower::Throw);
    bus.RegisterEvent("E", &b, &Listener::OnEvent);

    EXPECT_THROW(bus.Dispatch("E"), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));

    // The bus is intact afterwards: the next dispatch runs the handlers again.
    bus.UnregisterEvent("E", &thrower, &Thrower::Throw);
    journal.clear();
    bus.Dispatch("E");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DispatcherTest, NestedDispatchRunsToItsEndFirst) {
    struct Relay {
        Dispatcher* bus;
        std::vector<std::string>* journal;
        int depth = 0;
        void Outer(EventArgs&) {
            journal->push_back("outer");
            bus->Dispatch("Inner");
            if (++depth < 2) {
                bus->Dispatch("Outer");  // the same event again
            }
        }
    } relay{&bus, &journal};
    bus.RegisterEvent("Outer", &relay, &Relay::Outer);
    bus.RegisterEvent("Outer", &a, &Listener::OnEvent);
    bus.RegisterEvent("Inner", &b, &Listener::OnEvent);

    bus.Dispatch("Outer");
    EXPECT_EQ(journal, (std::vector<std::string>{"outer", "b", "outer", "b", "a", "a"}));
}

TEST_F(DispatcherTest, HandlerOfADestroyedComponentFailsTowardsTheSender) {
    auto& object = world.CreateObject("Listener");
    auto& careless = object.AddComponent<CarelessListener>();
    bus.RegisterEvent("E", &careless, &CarelessListener::OnEvent);
    bus.Dispatch("E");
    EXPECT_EQ(careless.calls, 1);

    object.Destroy();
    world.Step(1.0f / 60.0f);
    EXPECT_THROW(bus.Dispatch("E"), DestroyedTargetError);
}

TEST_F(DispatcherTest, FreeFunctionsAreHandlersToo) {
    static int calls = 0;
    calls = 0;
    void (*count)(EventArgs&) = [](EventArgs&) { ++calls; };
    bus.RegisterEvent("E", EventHandler::Of(count));
    bus.Dispatch("E");
    bus.UnregisterEvent("E", EventHandler::Of(count));
    bus.Dispatch("E");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace Quarn::Event
