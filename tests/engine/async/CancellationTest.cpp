// Registrations on a token leave in any order, and only those still registered hear the cancel.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"

namespace Engine {
namespace {

TEST(CancellationTest, RegistrationsRemovedInAnyOrderAreNotCalledAndTheRestAre) {
    CancellationSource source;
    const CancellationToken token = source.Token();
    constexpr int kCount = 40;
    std::vector<int> called(kCount, 0);
    std::vector<CancellationRegistration> registrations;
    for (int i = 0; i < kCount; ++i) {
        registrations.push_back(token.Register([&called, i] { ++called[i]; }));
    }
    // Leave from the ends, the middle and in strides, some twice.
    const int removed[] = {0, kCount - 1, 20, 7, 21, 19, 3, 33, 34, 35, 12, 20, 0};
    std::vector<bool> gone(kCount, false);
    for (int i : removed) {
        registrations[i].Unregister();
        gone[i] = true;
        EXPECT_FALSE(registrations[i].Active());
    }
    // A moved-from registration removes nothing; its new holder removes its own entry.
    CancellationRegistration moved = std::move(registrations[5]);
    registrations[5].Unregister();
    moved.Unregister();
    gone[5] = true;

    source.Cancel();
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(called[i], gone[i] ? 0 : 1) << "registration " << i;
    }
}

// What the callback of the first registration does to the others while the token fires.
struct DuringCancelCase {
    std::string name;
    // Which registrations the first callback removes, and whether it also removes itself,
    // registers anew or drops the last source.
    std::vector<int> removes;
    bool removesItself;
    bool registersAnew;
    bool dropsTheSource;
    std::vector<int> expectedCalls;  // in order

    friend void PrintTo(const DuringCancelCase& c, std::ostream* os) { *os << c.name; }
};

class CancellationDuringCancelTest : public ::testing::TestWithParam<DuringCancelCase> {};

TEST_P(CancellationDuringCancelTest, ARegistrationRemovedWhileItsTokenFiresRunsOnlyIfItsTurnCame) {
    const DuringCancelCase& c = GetParam();
    auto source = std::make_unique<CancellationSource>();
    const CancellationToken token = source->Token();
    std::vector<int> calls;
    std::vector<CancellationRegistration> registrations(4);
    std::optional<CancellationRegistration> anew;
    registrations[0] = token.Register([&] {
        calls.push_back(0);
        for (int removed : c.removes) {
            registrations[static_cast<size_t>(removed)].Unregister();
        }
        if (c.removesItself) {
            registrations[0].Unregister();
        }
        if (c.registersAnew) {
            // The token reads cancelled already: the callback runs at once, nothing is kept.
            anew = token.Register([&] { calls.push_back(9); });
            EXPECT_FALSE(anew->Active());
        }
        if (c.dropsTheSource) {
            source.reset();
        }
    });
    for (int i = 1; i < 4; ++i) {
        registrations[static_cast<size_t>(i)] = token.Register([&calls, i] { calls.push_back(i); });
    }
    CancellationSource* firing = source.get();
    firing->Cancel();
    EXPECT_EQ(calls, c.expectedCalls) << c.name;
    // Whatever is left unregisters cleanly after the fire, whether the state still lives or not.
    for (CancellationRegistration& registration : registrations) {
        registration.Unregister();
        EXPECT_FALSE(registration.Active());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CancellationDuringCancelTest,
    ::testing::Values(DuringCancelCase{"nothing", {}, false, false, false, {0, 1, 2, 3}},
                      DuringCancelCase{"a later one", {2}, false, false, false, {0, 1, 3}},
                      DuringCancelCase{"the next one", {1}, false, false, false, {0, 2, 3}},
                      DuringCancelCase{"the last one", {3}, false, false, false, {0, 1, 2}},
                      DuringCancelCase{"all the rest", {3, 1, 2}, false, false, false, {0}},
                      DuringCancelCase{"itself", {}, true, false, false, {0, 1, 2, 3}},
                      DuringCancelCase{"a new one", {}, false, true, false, {0, 9, 1, 2, 3}},
                      DuringCancelCase{"the source", {1}, false, false, true, {0, 2, 3}}),
    [](const ::testing::TestParamInfo<DuringCancelCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return name;
    });

using LiveRegistrations = std::vector<std::pair<int, CancellationRegistration>>;

// Removes all but about one in `keepOneIn` of the registrations, scattered over the list.
void RemoveScattered(LiveRegistrations& live, int wave, int keepOneIn) {
    for (size_t k = 0; k < live.size();) {
        if ((live[k].first * 7 + wave) % keepOneIn != 0) {
            live[k].second.Unregister();
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
}

TEST(CancellationTest, ManyRegistrationsComingAndGoingFireInTheOrderTheyWereMade) {
    CancellationSource source;
    const CancellationToken token = source.Token();
    std::vector<int> calls;
    LiveRegistrations live;
    int next = 0;
    // Waves of registrations, most of them removed again in a scattered order, as the waits of
    // many tasks begin and end on one owner's token.
    for (int wave = 0; wave < 30; ++wave) {
        for (int i = 0; i < 20; ++i) {
            const int id = next++;
            live.emplace_back(id, token.Register([&calls, id] { calls.push_back(id); }));
        }
        RemoveScattered(live, wave, 5);
    }
    ASSERT_FALSE(live.empty());
    std::vector<int> expected;
    for (const auto& [id, registration] : live) {
        EXPECT_TRUE(registration.Active());
        expected.push_back(id);
    }
    source.Cancel();
    EXPECT_EQ(calls, expected);
}

void RecordCall(void* calls, void* id) {
    static_cast<std::vector<int>*>(calls)->push_back(
        static_cast<int>(reinterpret_cast<std::intptr_t>(id)));
}

CancellationCall CallRecording(std::vector<int>& calls, int id) {
    return CancellationCall{&RecordCall, &calls,
                            reinterpret_cast<void*>(static_cast<std::intptr_t>(id))};
}

TEST(CancellationTest, PlainCallsAndCallablesSharingATokenAndItsSpareEntriesFireAsMade) {
    CancellationSource source;
    const CancellationToken token = source.Token();
    std::vector<int> calls;
    LiveRegistrations live;
    auto captured = std::make_shared<int>(0);
    int next = 0;
    // Waves of both kinds, most removed again in a scattered order, so that the entries a
    // kind leaves are taken by the other kind's next registrations.
    for (int wave = 0; wave < 30; ++wave) {
        for (int i = 0; i < 12; ++i) {
            const int id = next++;
            const bool plain = (id * 5 + wave) % 3 != 0;
            live.emplace_back(
                id, plain ? token.Register(CallRecording(calls, id))
                          : token.Register([&calls, id, captured] { calls.push_back(id); }));
        }
        RemoveScattered(live, wave, 4);
    }
    ASSERT_FALSE(live.empty());
    std::vector<int> expected;
    for (const auto& [id, registration] : live) {
        expected.push_back(id);
    }
    const long heldByCallables = captured.use_count() - 1;
    source.Cancel();
    EXPECT_EQ(calls, expected);
    EXPECT_GT(heldByCallables, 0) << "some callables are still registered at the cancel";
    EXPECT_EQ(captured.use_count(), 1) << "the fired callables are let go, the removed ones too";

    // A plain call on a token cancelled already runs at once, and registers nothing.
    calls.clear();
    CancellationRegistration late = token.Register(CallRecording(calls, 99));
    EXPECT_EQ(calls, (std::vector<int>{99}));
    EXPECT_FALSE(late.Active());
    EXPECT_FALSE(CancellationToken().Register(CallRecording(calls, 7)).Active());
    EXPECT_EQ(calls, (std::vector<int>{99})) << "a token that cannot be cancelled never calls";
}

TEST(CancellationTest, AMovedRegistrationStillRemovesItsOwnCallback) {
    CancellationSource source;
    const CancellationToken token = source.Token();
    std::vector<int> calls;
    std::vector<CancellationRegistration> held;
    // The vector moves its registrations as it grows: each must still name its own entry.
    for (int i = 0; i < 50; ++i) {
        held.push_back(token.Register([&calls, i] { calls.push_back(i); }));
    }
    CancellationRegistration assigned;
    assigned = std::move(held[10]);
    held[10] = std::move(held[11]);  // 11 now lives in slot 10; slot 11 is empty
    for (int i = 0; i < 50; i += 2) {
        held[static_cast<size_t>(i)].Unregister();
    }
    source.Cancel();
    std::vector<int> expected;
    for (int i = 1; i < 50; i += 2) {
        if (i != 11) {
            expected.push_back(i);
        }
    }
    expected.insert(expected.begin() + 5, 10);  // `assigned` kept 10; 11 went with slot 10
    EXPECT_EQ(calls, expected);
}

TEST(CancellationTest, ARegistrationOutlivingEveryTokenStaysActiveUntilUnregistered) {
    CancellationRegistration registration;
    int calls = 0;
    {
        CancellationSource source;
        registration = source.Token().Register([&calls] { ++calls; });
    }
    EXPECT_TRUE(registration.Active());
    registration.Unregister();
    EXPECT_FALSE(registration.Active());
    EXPECT_EQ(calls, 0);

    CancellationSource fired;
    CancellationRegistration afterFire = fired.Token().Register([&calls] { ++calls; });
    fired.Cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(afterFire.Active()) << "a fired registration reads active until unregistered";
    afterFire.Unregister();
    EXPECT_FALSE(afterFire.Active());
}

TEST(CancellationTest, ACallbackIsLetGoWhenItsRegistrationIsRemoved) {
    CancellationSource source;
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    CancellationRegistration registration = source.Token().Register([captured] { ++*captured; });
    captured.reset();
    EXPECT_FALSE(watch.expired());
    registration.Unregister();
    EXPECT_TRUE(watch.expired());
}

TEST(CancellationTest, RegistrationsLeavingNewestFirstAndComingBackFireOnceInOrder) {
    CancellationSource source;
    const CancellationToken token = source.Token();
    std::vector<std::string> calls;
    auto record = [&calls](std::string name) {
        return [&calls, name = std::move(name)] { calls.push_back(name); };
    };
    CancellationRegistration a = token.Register(record("a"));
    CancellationRegistration b = token.Register(record("b"));
    CancellationRegistration c = token.Register(record("c"));
    c.Unregister();  // the newest leaves first
    b.Unregister();
    // A loop that waits again and again on the same token, as a ticking task does.
    CancellationRegistration loop;
    for (int i = 0; i < 100; ++i) {
        loop = token.Register(record("loop" + std::to_string(i)));
    }
    CancellationRegistration d = token.Register(record("d"));
    a.Unregister();  // the oldest leaves
    CancellationRegistration e = token.Register(record("e"));
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"loop99", "d", "e"}));
}

}  // namespace
}  // namespace Engine
