/*
 * Pins down what an event promises when its handlers change while it is running. Handlers are
 * added as a target with a method, or as a callable, and removed by the same pair or by the token
 * that Add returned. Invoke calls the handlers that were present when it began, in the order they
 * were added, so changes made on the way show from the next dispatch on. Targets that are
 * components may die without being removed; they are skipped and later swept out. The tests record
 * calls in a log and compare it whole, which checks order as well as number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"

namespace {

// All listeners of a test write to one log, so the order of calls across them can be compared, not
// just each one's own calls.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnHit(int amount) { log->push_back(name + std::to_string(amount)); }
    void OnOther(int) { log->push_back(name + "other"); }
};

TEST(EventTest, RemovingAPairRemovesTheLastEqualOne) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    Engine::Event<int> event;
    event.Add(&a, &Listener::OnHit);
    event.Add(&b, &Listener::OnHit);
    event.Add(&a, &Listener::OnHit);
    event.Add(&a, &Listener::OnOther);
    // The list is a, b, a, a-other. Taking the last equal pair leaves the first a ahead of b;
    // taking the first one would log b1 before a1.
    EXPECT_TRUE(event.Remove(&a, &Listener::OnHit));
    event.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "aother"}));
    EXPECT_TRUE(event.Remove(&a, &Listener::OnHit));
    EXPECT_FALSE(event.Remove(&a, &Listener::OnHit));
    // Removal compares the method as well as the target, so the other method of the same listener
    // is still there.
    EXPECT_TRUE(event.Contains(&a, &Listener::OnOther));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(EventTest, DispatchRunsOverASnapshot) {
    Engine::Event<> event;
    std::vector<std::string> log;
    // Declared ahead of the first handler, which captures it by reference and reads it only during
    // the dispatch, after the second Add has filled it in.
    Engine::EventToken second = 0;
    event.Add([&] {
        log.push_back("first");
        event.Remove(second);                       // still called in this dispatch
        event.Add([&] { log.push_back("late"); });  // only from the next dispatch
    });
    second = event.Add([&] { log.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    // Also drops the handler added during the dispatch, so "late" must not appear either.
    event.Clear();
    event.Invoke();
    EXPECT_TRUE(log.empty());
}

// Being a component, it is a target whose death the event can notice, which the tests below rely
// on when they destroy it without removing it.
struct Receiver : Engine::Component {
    void OnPing(const std::string& text) { received.push_back(text); }
    std::vector<std::string> received;
};

TEST(EventTest, DestroyedComponentTargetsAreSkippedThenSweptOut) {
    Engine::World world;
    Engine::Event<const std::string&> event;
    std::vector<std::string> log;
    auto& receiver = world.CreateObject("r").AddComponent<Receiver>();
    event.Add(&receiver, &Receiver::OnPing);
    event.Add([&log](const std::string& text) { log.push_back(text); });
    event.Invoke("one");
    EXPECT_EQ(receiver.received, std::vector<std::string>{"one"});
    receiver.GetSceneObject().Destroy();
    // The step carries out the destruction, so the reference to the receiver must not be used from
    // here on.
    world.Step(0.016f);
    EXPECT_EQ(event.Count(), 2u) << "a dead target counts until a dispatch meets it";
    event.Invoke("two");  // the target is gone: skipped, never called
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(event.Count(), 1u) << "the dispatch swept the dead target out";
}

TEST(EventTest, TargetsThatDieWithoutDispatchDoNotPileUp) {
    Engine::World world;
    Engine::Event<const std::string&> event;
    // There is no Invoke between the waves, so only Add gets a chance to clear out dead targets.
    // Of the 20 * 50 = 1000 added, at most 150 may remain.
    constexpr size_t kPerWave = 50;
    for (int wave = 0; wave < 20; ++wave) {
        std::vector<Receiver*> enemies;
        for (size_t i = 0; i < kPerWave; ++i) {
            enemies.push_back(&world.CreateObject("enemy").AddComponent<Receiver>());
            event.Add(enemies.back(), &Receiver::OnPing);
        }
        for (Receiver* r : enemies) {
            r->GetSceneObject().Destroy();
        }
        world.Step(0.016f);
    }
    // Only the last wave's dead and what the list kept before its last growth may be left.
    EXPECT_LE(event.Count(), 3 * kPerWave);
    auto& alive = world.CreateObject("alive").AddComponent<Receiver>();
    event.Add(&alive, &Receiver::OnPing);
    event.Invoke("hit");
    EXPECT_EQ(alive.received, std::vector<std::string>{"hit"});
    // The dispatch has dropped the leftovers of the waves, so only the live receiver is counted.
    EXPECT_EQ(event.Count(), 1u);
}

// What a handler does to the list during a dispatch; it runs as the first of the handlers
// a, b and c (each a pair on its own listener), and only during the first dispatch.
struct MidDispatchCase {
    const char* what;
    // Gets the event and the listeners a, b and c, in that order.
    std::function<void(Engine::Event<int>&, Listener&, Listener&, Listener&)> change;
    std::vector<std::string> first;
    std::vector<std::string> second;
};

TEST(EventTest, ChangesMadeDuringADispatchTakeEffectFromTheNext) {
    const std::vector<MidDispatchCase> cases = {
        {"removes a later pair",
         [](auto& e, auto&, auto&, auto& c) { EXPECT_TRUE(e.Remove(&c, &Listener::OnHit)); },
         {"a1", "b1", "c1"},
         {"a2", "b2"}},
        {"removes itself",
         [](auto& e, auto& a, auto&, auto&) { EXPECT_TRUE(e.Remove(&a, &Listener::OnHit)); },
         {"a1", "b1", "c1"},
         {"b2", "c2"}},
        {"adds a pair",
         [](auto& e, auto&, auto& b, auto&) { e.Add(&b, &Listener::OnOther); },
         {"a1", "b1", "c1"},
         {"a2", "b2", "c2", "bother"}},
        {"removes then adds back",
         [](auto& e, auto&, auto& b, auto&) {
             // Adding back makes a new entry at the end and does not restore the old place, so the
             // second dispatch reaches c before b.
             EXPECT_TRUE(e.Remove(&b, &Listener::OnHit));
             e.Add(&b, &Listener::OnHit);
         },
         {"a1", "b1", "c1"},
         {"a2", "c2", "b2"}},
        {"clears", [](auto& e, auto&, auto&, auto&) { e.Clear(); }, {"a1", "b1", "c1"}, {}},
    };
    for (const MidDispatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        Listener a{&log, "a"}, b{&log, "b"}, cl{&log, "c"};
        Engine::Event<int> event;
        bool changed = false;
        // Added first, so the change happens before a, b and c are reached and each of them shows
        // whether the running dispatch noticed it. It stays in the list, hence the flag.
        event.Add([&](int) {
            if (!changed) {
                changed = true;
                c.change(event, a, b, cl);
            }
        });
        event.Add(&a, &Listener::OnHit);
        event.Add(&b, &Listener::OnHit);
        event.Add(&cl, &Listener::OnHit);
        event.Invoke(1);
        EXPECT_EQ(log, c.first);
        log.clear();
        event.Invoke(2);
        EXPECT_EQ(log, c.second);
    }
}

TEST(EventTest, NestedDispatchesEachKeepTheirOwnSnapshot) {
    std::vector<std::string> log;
    Engine::Event<int> event;
    Engine::EventToken last = 0;
    event.Add([&](int depth) {
        log.push_back("a" + std::to_string(depth));
        if (depth == 0) {
            // Runs to its end before the outer dispatch goes on to b, which is why a1, b1 and c1
            // stand between a0 and b0 in the log.
            event.Invoke(1);
        }
    });
    event.Add([&](int depth) {
        log.push_back("b" + std::to_string(depth));
        if (depth == 1) {
            EXPECT_TRUE(event.Remove(last));
            // The removal counts at once for later calls to Remove, though c is still to be called
            // by both running dispatches.
            EXPECT_FALSE(event.Remove(last));
        }
    });
    last = event.Add([&](int depth) { log.push_back("c" + std::to_string(depth)); });
    event.Invoke(0);
    // Both dispatches started before c was removed, so both still call it.
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "b1", "c1", "b0", "c0"}));
    log.clear();
    event.Invoke(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a5", "b5"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(EventTest, RemovingTheSamePairTwiceRemovesOnlyWhatWasAdded) {
    struct Case {
        int added;
        bool duringDispatch;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(std::to_string(c.added) + (c.duringDispatch ? " during a dispatch" : ""));
        std::vector<std::string> log;
        Listener a{&log, "a"};
        Engine::Event<int> event;
        std::vector<bool> results;
        const auto removeAll = [&] {
            // One try more than was added: for 2 pairs the results must be true, true, false.
            for (int i = 0; i <= c.added; ++i) {
                results.push_back(event.Remove(&a, &Listener::OnHit));
            }
        };
        Engine::EventToken remover = 0;
        if (c.duringDispatch) {
            // Added before the pairs, so it removes them while this dispatch has yet to call them.
            remover = event.Add([&](int) { removeAll(); });
        }
        for (int i = 0; i < c.added; ++i) {
            event.Add(&a, &Listener::OnHit);
        }
        event.Add(&a, &Listener::OnOther);
        if (c.duringDispatch) {
            event.Invoke(0);
            event.Remove(remover);
        } else {
            removeAll();
        }
        std::vector<bool> expected(static_cast<size_t>(c.added), true);
        expected.push_back(false);
        EXPECT_EQ(results, expected);
        // Drops what the dispatch logged from its snapshot; only calls made after the removals
        // matter below.
        log.clear();
        event.Invoke(1);
        EXPECT_EQ(log, std::vector<std::string>{"aother"});
        EXPECT_FALSE(event.Contains(&a, &Listener::OnHit));
    }
}

TEST(EventTest, TokensStayValidAcrossSweepsAndKeepTheOrder) {
    std::vector<int> log;
    Engine::Event<> event;
    std::vector<Engine::EventToken> tokens;
    for (int i = 0; i < 100; ++i) {
        tokens.push_back(event.Add([&log, i] { log.push_back(i); }));
    }
    for (int i = 0; i < 100; ++i) {
        // Removes 66 of the 100 handlers, enough for the list to be compacted while tokens for the
        // rest are still held. A token must therefore name its handler, not a position.
        if (i % 3 != 0) {
            EXPECT_TRUE(event.Remove(tokens[static_cast<size_t>(i)]));  // sweeps on the way
        }
    }
    EXPECT_FALSE(event.Remove(tokens[1]));
    // 99 is a multiple of 3 and was kept above; without it 33 handlers remain, 0 to 96.
    EXPECT_TRUE(event.Remove(tokens[99]));
    event.Invoke();
    std::vector<int> expected;
    for (int i = 0; i < 99; i += 3) {
        expected.push_back(i);
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(event.Count(), expected.size());
}

// Removes other handlers from the event when the callable holding it is destroyed, as RAII
// subscriptions kept in a capture would.
struct UnsubscribeOnDestroy {
    Engine::Event<const std::string&>* event;
    std::vector<Engine::EventToken> others;
    // Calls back into the event while the event is itself dropping a handler, so Remove must cope
    // with being entered again. The event must still be alive at this point.
    ~UnsubscribeOnDestroy() {
        for (const Engine::EventToken token : others) {
            event->Remove(token);
        }
    }
};

TEST(EventTest, ACaptureThatUnsubscribesAsItDiesLeavesTheOthersIntact) {
    Engine::World world;
    Engine::Event<const std::string&> event;
    // The temporary copied from here is destroyed at once, but its list of tokens is still empty,
    // so it removes nothing.
    auto guard = std::make_shared<UnsubscribeOnDestroy>(UnsubscribeOnDestroy{&event, {}});
    const Engine::EventToken first = event.Add([guard](const std::string&) {});
    for (int i = 0; i < 3; ++i) {
        // The capture shares this object, so tokens added after the handler was made are seen by
        // it too.
        guard->others.push_back(event.Add([](const std::string&) {}));
    }
    auto& receiver = world.CreateObject("r").AddComponent<Receiver>();
    event.Add(&receiver, &Receiver::OnPing);
    guard.reset();                     // the first handler's capture is its last owner now
    EXPECT_TRUE(event.Remove(first));  // its capture's removals sweep the list meanwhile
    // Five handlers were added; the first and the three its capture removed are gone, which leaves
    // the receiver.
    EXPECT_EQ(event.Count(), 1u);
    event.Invoke("alive");
    EXPECT_EQ(receiver.received, std::vector<std::string>{"alive"});
    receiver.GetSceneObject().Destroy();
    world.Step(0.016f);
    event.Invoke("dead");  // still held weakly: skipped, never called
    EXPECT_EQ(event.Count(), 0u);
}

TEST(EventTest, AHandlerMayDestroyTheEventItRunsFrom) {
    std::vector<std::string> log;
    auto event = std::make_unique<Engine::Event<>>();
    event->Add([&] {
        log.push_back("first");
        // Destroys the event while its Invoke is still running, along with the event's own hold on
        // this very callable. The dispatch must keep the handlers alive until it has called the
        // second.
        event.reset();
    });
    event->Add([&] { log.push_back("second"); });
    event->Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(event, nullptr);
}

TEST(EventTest, ACopyKeepsItsHandlersApartFromTheOriginal) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    Engine::Event<int> original;
    original.Add(&a, &Listener::OnHit);
    const Engine::EventToken token = original.Add([&](int) { log.push_back("callable"); });
    Engine::Event<int> copy = original;
    // The token came from the original, yet it finds the same handler in the copy. Both removals
    // must leave the original's list as it was.
    EXPECT_TRUE(copy.Remove(token));
    EXPECT_TRUE(copy.Remove(&a, &Listener::OnHit));
    original.Invoke(1);
    copy.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "callable"}));
}

// What the first handler does to the event it runs from, at the depth of dispatch given: the
// list must live until the last dispatch over it ends and then go (the leak check sees it).
struct LetGoCase {
    const char* what;
    int depth;      // 0: in the outer dispatch; 1: in a dispatch nested in it
    bool destroys;  // destroys the event (else adds a handler, so the list is copied)
    bool moves;     // moves the event into another one first
    bool throws;    // then throws out of the dispatch
    // The calls expected: a letter for the handler and a digit for the argument. 9 marks a
    // dispatch made after the first has ended, if the event still exists.
    std::vector<std::string> log;
};

TEST(EventTest, AListTheEventLetsGoDuringADispatchLivesUntilTheLastDispatchEnds) {
    const std::vector<LetGoCase> cases = {
        {"destroyed", 0, true, false, false, {"a0", "b0"}},
        {"destroyed in a nested dispatch", 1, true, false, false, {"a0", "a1", "b1", "b0"}},
        {"destroyed, then a throw", 0, true, false, true, {"a0"}},
        {"destroyed in a nested dispatch, then a throw", 1, true, false, true, {"a0", "a1"}},
        {"copied", 0, false, false, false, {"a0", "b0", "a9", "b9", "new9"}},
        {"copied in a nested dispatch, then a throw",
         1,
         false,
         false,
         true,
         {"a0", "a1", "a9", "b9", "new9"}},
        {"moved, then destroyed", 0, true, true, false, {"a0", "b0"}},
        {"moved, then copied", 1, false, true, false, {"a0", "a1", "b1", "b0", "a9", "b9", "new9"}},
    };
    for (const LetGoCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        auto event = std::make_unique<Engine::Event<int>>();
        std::unique_ptr<Engine::Event<int>> moved;
        bool acted = false;
        event->Add([&](int depth) {
            log.push_back("a" + std::to_string(depth));
            // Goes one dispatch deeper until the wanted depth is reached; the outer levels only
            // log, so the change is made once, at the innermost level.
            if (depth < c.depth) {
                event->Invoke(depth + 1);
                return;
            }
            if (acted || depth != c.depth) {
                return;
            }
            acted = true;
            if (c.moves) {
                // After these two lines the event object on which the running dispatches began is
                // gone and a new one owns the list, so a dispatch cannot rely on the event it was
                // called on.
                moved = std::make_unique<Engine::Event<int>>(std::move(*event));
                event = std::move(moved);
            }
            if (c.destroys) {
                event.reset();
            } else {
                // Changes the list while it is being dispatched. The new handler must stay out of
                // the running dispatches and appear only as new9.
                event->Add([&log](int d) { log.push_back("new" + std::to_string(d)); });
            }
            if (c.throws) {
                // Leaves every running dispatch at once, so b is not called at either depth; the
                // list must still be released on this way out.
                throw std::runtime_error("handler failed");
            }
        });
        event->Add([&](int depth) { log.push_back("b" + std::to_string(depth)); });
        if (c.throws) {
            EXPECT_THROW(event->Invoke(0), std::runtime_error);
        } else {
            event->Invoke(0);
        }
        // Where the event survived, a further dispatch shows that its list still works after the
        // nesting, the move or the throw.
        if (event) {
            event->Invoke(9);
        }
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(event == nullptr, c.destroys);
    }
}

}  // namespace
