// Tests of the event bus: order, subscription handles, changes during a dispatch, errors and
// nesting.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"

namespace Quarn::Event {
namespace {

// A listener that records its calls into a shared journal under its own name.
struct Listener {
    // The journal is held by reference, so the vector must outlive the listener. The fixture
    // declares journal before a, b and c for that reason.
    Listener(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(j) {}
    void OnEvent(EventArgs& args) {
        journal.push_back(name);
        // Keeps the address and no copy, so a test can check that handlers got the very same
        // array. It may only be compared after the dispatch, since the array can be gone by then.
        lastArgs = &args;
    }

    std::string name;
    std::vector<std::string>& journal;
    EventArgs* lastArgs = nullptr;
};

// A listening component that never lets go of its handler.
class CarelessListener : public Engine::Component {
public:
    void OnEvent(EventArgs&) { ++calls; }
    int calls = 0;
};

class DispatcherTest : public ::testing::Test {
protected:
    Engine::World world;
    // Members are built from top to bottom: the scope needs the world, and the bus is looked up
    // through Instance(), which has to find the world that the scope has set. Moving bus above
    // scope would look it up too early.
    Framework::SingletonWorld::Scope scope{world};
    Dispatcher& bus = *Dispatcher::Instance();
    std::vector<std::string> journal;
    Listener a{"a", journal}, b{"b", journal}, c{"c", journal};
};

TEST_F(DispatcherTest, UnknownOrEmptiedNamesDoNothing) {
    bus.Dispatch("NeverRegistered");
    {
        // The handle lives only in this inner block. Its destructor removes the handler, so the
        // name below has been registered once but has no handlers left.
        Subscription held = bus.Subscribe("GameOver", &a, &Listener::OnEvent);
        EXPECT_TRUE(held.Active());
    }
    bus.Dispatch("GameOver");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(bus.HandlerCount("GameOver"), 0u);
    EXPECT_EQ(bus.HandlerCount("NeverRegistered"), 0u);
}

TEST_F(DispatcherTest, HandlersRunInOrderWithTheSameArray) {
    struct Mutator {
        // The cast by value throws std::bad_any_cast when the element is not an int, so the array
        // must start with one. Here 1 becomes 2.
        void Bump(EventArgs& args) { args[0] = std::any_cast<int>(args[0]) + 1; }
    } mutator;
    SubscriptionList held;
    held.Add(bus.Subscribe("NewDay", &a, &Listener::OnEvent));
    held.Add(bus.Subscribe("NewDay", &mutator, &Mutator::Bump));
    held.Add(bus.Subscribe("NewDay", &b, &Listener::OnEvent));

    // A named array is passed instead of a temporary, so that the sender can read back what the
    // handlers changed.
    EventArgs args{1};
    bus.Dispatch("NewDay", args);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a.lastArgs, &args);
    EXPECT_EQ(b.lastArgs, &args);
    EXPECT_EQ(std::any_cast<int>(args[0]), 2) << "a handler's change reaches the ones after it";
}

TEST_F(DispatcherTest, EachHandleRemovesItsOwnHandlerOnly) {
    Subscription first = bus.Subscribe("E", &a, &Listener::OnEvent);
    Subscription other = bus.Subscribe("E", &b, &Listener::OnEvent);
    // The same object and method as the first handle. The two entries differ only by their
    // handles, so a removal that searched by target could take the wrong one.
    Subscription again = bus.Subscribe("E", &a, &Listener::OnEvent);
    bus.Dispatch("E");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a"})) << "twice subscribed runs twice";

    // The order afterwards tells which entry went: "b", "a" means the first was removed, while
    // losing the third would have left "a", "b".
    first.Reset();
    EXPECT_FALSE(first.Active());
    first.Reset();  // a second reset removes nothing more
    journal.clear();
    bus.Dispatch("E");
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(bus.HandlerCount("E"), 2u);
}

TEST_F(DispatcherTest, AMovedHandleKeepsTheHandlerAndAssignmentDropsTheOldOne) {
    Subscription held = bus.Subscribe("E", &a, &Listener::OnEvent);
    Subscription moved = std::move(held);
    EXPECT_FALSE(held.Active());  // NOLINT(bugprone-use-after-move): the point of the test
    EXPECT_TRUE(moved.Active());
    bus.Dispatch("E");
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));

    // The right side is subscribed before the old handle is dropped, so for a moment both a and b
    // are registered. After the assignment only b remains.
    moved = bus.Subscribe("E", &b, &Listener::OnEvent);
    journal.clear();
    bus.Dispatch("E");
    EXPECT_EQ(journal, (std::vector<std::string>{"b"})) << "assigning removed a's handler";

    SubscriptionList list;
    list.Add(std::move(moved));
    list.Add(bus.Subscribe("E", &c, &Listener::OnEvent));
    // The list owns b's moved handle as well as c's new one, so clearing it empties the event.
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(bus.HandlerCount("E"), 0u);
}

// A handler that changes the list of the event being dispatched, on its first call only.
struct Editor {
    Dispatcher* bus;
    std::vector<std::string>* journal;
    std::function<void(Editor&)> edit;
    // These two point at handles in the test's own loop, so that an edit can reset them while the
    // bus is walking the list.
    Subscription* self = nullptr;
    Subscription* later = nullptr;
    // Handles of handlers added by an edit. They must be kept somewhere, because a dropped handle
    // would remove its handler again before the next dispatch.
    std::vector<Subscription> added;
    bool edited = false;
    void Edit(EventArgs&) {
        journal->push_back("edit");
        if (!edited) {
            // Set before the edit runs and never cleared, so later calls only write to the
            // journal. Without it the handler added in the third case would subscribe one more on
            // each call, and the expected journals would not hold.
            edited = true;
            edit(*this);
        }
    }
};

TEST_F(DispatcherTest, ChangesDuringADispatchAreSafe) {
    struct Case {
        const char* name;
        std::function<void(Editor&)> edit;
        std::vector<std::string> during;  // the dispatch in which the edit happens
        std::vector<std::string> next;
    };
    const std::vector<Case> cases = {
        {"a later handler removed is skipped at once",
         [](Editor& e) { e.later->Reset(); },
         {"a", "edit"},
         {"a", "edit"}},
        {"a handler removing itself ends only its own calls",
         [](Editor& e) { e.self->Reset(); },
         {"a", "edit", "b"},
         {"a", "b"}},
        {"a handler added meanwhile runs from the next dispatch on",
         [](Editor& e) { e.added.push_back(e.bus->Subscribe("E", &e, &Editor::Edit)); },
         {"a", "edit", "b"},
         {"a", "edit", "b", "edit"}},
        {"many added meanwhile move no handler that is running",
         [](Editor& e) {
             // The loop grows two things in the middle of the walk: the bus gains the new name
             // "Other", and the list of "E" itself gains a hundred entries. That makes 200 handles
             // in all.
             for (int i = 0; i < 100; ++i) {
                 e.added.push_back(e.bus->Subscribe("Other", &e, &Editor::Edit));
                 e.added.push_back(e.bus->Subscribe("E", &e, &Editor::Edit));
             }
         },
         {"a", "edit", "b"},
         {"a", "edit", "b"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        journal.clear();
        Editor editor{&bus, &journal, test.edit};
        Subscription first = bus.Subscribe("E", &a, &Listener::OnEvent);
        Subscription self = bus.Subscribe("E", &editor, &Editor::Edit);
        Subscription later = bus.Subscribe("E", &b, &Listener::OnEvent);
        // The handles exist only after subscribing, so the editor gets their addresses here,
        // before the dispatch that uses them.
        editor.self = &self;
        editor.later = &later;
        bus.Dispatch("E");
        EXPECT_EQ(journal, test.during);
        journal.clear();
        bus.Dispatch("E");
        std::vector<std::string> next = test.next;
        // Only the case with the loop reaches 200 handles. Its second dispatch runs a, edit and b
        // and then the hundred late handlers, 103 entries in all; those under "Other" are never
        // dispatched.
        if (editor.added.size() == 200) {
            next.insert(next.end(), 100, "edit");  // the hundred added to "E"
        }
        EXPECT_EQ(journal, next);
        // The added handlers have to go as well, or the counts below would not come down to zero
        // and the next case would start with leftovers.
        editor.added.clear();
        first.Reset();
        self.Reset();
        later.Reset();
        EXPECT_EQ(bus.HandlerCount("E"), 0u) << "everything went with its handle";
        EXPECT_EQ(bus.HandlerCount("Other"), 0u);
    }
}

TEST_F(DispatcherTest, AHandlerDestroyedByTheOneBeforeItIsNotCalled) {
    // A listener that owns another's subscription and drops it mid-dispatch, as a panel hub
    // releasing its panels on "OnLeaveInGame" does.
    struct Owner {
        std::unique_ptr<Listener> owned;
        Subscription ownedHandler;
        void Release(EventArgs&) {
            // The handle goes first, so the bus never holds a pointer to a freed listener. The
            // listener has no destructor that would unsubscribe it.
            ownedHandler.Reset();
            owned.reset();
        }
    } owner;
    owner.owned = std::make_unique<Listener>("owned", journal);
    // Subscribed before the owned listener, so it runs first and can remove an entry that the same
    // walk has not reached yet.
    Subscription release = bus.Subscribe("E", &owner, &Owner::Release);
    owner.ownedHandler = bus.Subscribe("E", owner.owned.get(), &Listener::OnEvent);

    bus.Dispatch("E");  // with ASan, a call into the freed listener would be reported here
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(bus.HandlerCount("E"), 1u);
}

TEST_F(DispatcherTest, ThrowingHandlerStopsTheRestAndReachesTheSender) {
    struct Thrower {
        void Throw(EventArgs&) { throw std::runtime_error("handler failed"); }
    } thrower;
    SubscriptionList held;
    held.Add(bus.Subscribe("E", &a, &Listener::OnEvent));
    // Kept apart from the list so it can be removed alone later. It stands between a and b, which
    // shows both the part that ran and the part that was cut off.
    Subscription throwing = bus.Subscribe("E", &thrower, &Thrower::Throw);
    held.Add(bus.Subscribe("E", &b, &Listener::OnEvent));

    EXPECT_THROW(bus.Dispatch("E"), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));

    // The bus is intact afterwards: a removal takes effect and the next dispatch runs the rest.
    throwing.Reset();
    EXPECT_EQ(bus.HandlerCount("E"), 2u);
    journal.clear();
    bus.Dispatch("E");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DispatcherTest, NestedDispatchRunsToItsEndFirst) {
    struct Relay {
        Dispatcher* bus;
        std::vector<std::string>* journal;
        Subscription* removeInInner = nullptr;
        int depth = 0;
        void Outer(EventArgs&) {
            journal->push_back("outer");
            bus->Dispatch("Inner");
            // Counted after the inner event, so the first call (depth 1) sends "Outer" again and
            // the second (depth 2) does not. This ends the recursion.
            if (++depth < 2) {
                bus->Dispatch("Outer");  // the same event again
            }
        }
    } relay{&bus, &journal};
    SubscriptionList held;
    held.Add(bus.Subscribe("Outer", &relay, &Relay::Outer));
    held.Add(bus.Subscribe("Outer", &a, &Listener::OnEvent));
    held.Add(bus.Subscribe("Inner", &b, &Listener::OnEvent));

    // The first call writes outer and b, then starts a second walk, which writes outer, b and a to
    // its end. Only then does the first walk go on to its own a, which gives the two a's at the
    // end.
    bus.Dispatch("Outer");
    EXPECT_EQ(journal, (std::vector<std::string>{"outer", "b", "outer", "b", "a", "a"}));
}

TEST_F(DispatcherTest, ARemovalInsideANestedDispatchHoldsForTheOuterOneToo) {
    struct Remover {
        Dispatcher* bus;
        Subscription* victim;
        bool nested = false;
        void Outer(EventArgs&) {
            if (!nested) {
                // Set before the dispatch, because the inner walk calls this handler again and
                // would otherwise nest without end.
                nested = true;
                bus->Dispatch("E");  // the inner walk removes the victim
            }
        }
        void Remove(EventArgs&) { victim->Reset(); }
    };
    // Declared empty so that the remover can take its address, and filled after both of its
    // handlers are subscribed. That puts a last, behind the removal in either walk.
    Subscription victim;
    Remover remover{&bus, &victim};
    SubscriptionList held;
    held.Add(bus.Subscribe("E", &remover, &Remover::Outer));
    held.Add(bus.Subscribe("E", &remover, &Remover::Remove));
    victim = bus.Subscribe("E", &a, &Listener::OnEvent);

    // The inner walk passes Outer, which now does nothing, then Remove drops a. The outer walk
    // goes on to Remove, which resets an already empty handle, and must then skip a too.
    bus.Dispatch("E");
    EXPECT_TRUE(journal.empty()) << "neither walk calls the removed handler";
    EXPECT_EQ(bus.HandlerCount("E"), 2u);
}

TEST_F(DispatcherTest, ManySubscriptionsComeAndGoWithoutDisturbingTheOthers) {
    Subscription keep = bus.Subscribe("E", &a, &Listener::OnEvent);
    std::vector<Subscription> churn;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 20; ++i) {
            churn.push_back(bus.Subscribe("E", &b, &Listener::OnEvent));
        }
        // Drop every other one, then the rest: the list compacts as it goes.
        for (std::size_t i = 0; i < churn.size(); i += 2) {
            churn[i].Reset();
        }
        // Of the 20 added, those at indexes 0, 2 up to 18 are gone. The other ten and the one kept
        // from the start make 11.
        EXPECT_EQ(bus.HandlerCount("E"), 11u);
        churn.clear();
    }
    // Subscribed after a thousand others have come and gone, it must still run behind a.
    Subscription last = bus.Subscribe("E", &c, &Listener::OnEvent);
    bus.Dispatch("E");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));
}

TEST_F(DispatcherTest, HandlerOfADestroyedComponentFailsTowardsTheSender) {
    auto& object = world.CreateObject("Listener");
    auto& careless = object.AddComponent<CarelessListener>();
    Subscription held = bus.Subscribe("E", &careless, &CarelessListener::OnEvent);
    bus.Dispatch("E");
    EXPECT_EQ(careless.calls, 1);

    // The handle is still held, so the bus keeps an entry for a component that is gone after the
    // step. The reference careless must not be used from here on.
    object.Destroy();
    world.Step(1.0f / 60.0f);
    EXPECT_THROW(bus.Dispatch("E"), DestroyedTargetError);
}

TEST_F(DispatcherTest, FreeFunctionsAreHandlersToo) {
    // The lambda must capture nothing to convert to a plain function pointer, so the counter is
    // static. It outlives a run of the test, hence the reset on the next line.
    static int calls = 0;
    calls = 0;
    void (*count)(EventArgs&) = [](EventArgs&) { ++calls; };
    Subscription held = bus.Subscribe("E", EventHandler::Of(count));
    bus.Dispatch("E");
    held.Reset();
    bus.Dispatch("E");
    EXPECT_EQ(calls, 1);
}

TEST(DispatcherLifetimeTest, AHandleThatOutlivesItsBusTouchesNothing) {
    std::vector<std::string> journal;
    Listener listener{"late", journal};
    // Declared outside the block, so the handle survives the world and the bus it came from.
    Subscription held;
    {
        Engine::World world;
        Framework::SingletonWorld::Scope scope{world};
        held = Dispatcher::Instance()->Subscribe("E", &listener, &Listener::OnEvent);
        EXPECT_TRUE(held.Active());
    }
    EXPECT_FALSE(held.Active()) << "the bus went with its world";

    // A new bus in a new world knows nothing of the old handle, which removes nothing there.
    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Dispatcher& fresh = *Dispatcher::Instance();
    // Same event name and same listener as the old handle. If the old one were matched by name or
    // target, its reset would remove this entry and the count would be 0.
    Subscription other = fresh.Subscribe("E", &listener, &Listener::OnEvent);
    held.Reset();
    EXPECT_EQ(fresh.HandlerCount("E"), 1u);
    fresh.Dispatch("E");
    EXPECT_EQ(journal, (std::vector<std::string>{"late"}));
}

}  // namespace
}  // namespace Quarn::Event
