// Registrations on a token leave in any order, and only those still registered hear the cancel.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace Engine
