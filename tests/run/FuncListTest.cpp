// Tests of the formulas' hook lists: order, repeats, removal and changes during a sum.
#include <gtest/gtest.h>

#include "framework/values/InvalidOperationError.h"
#include "run/formula/FuncList.h"

namespace Quarn::Game {
namespace {

// Checks how FuncList sums member-function handlers, with Term as the handler's owner. Give counts
// its calls, which shows who ran; RemoveSelf alters the list from inside the sum and needs the
// list pointer set beforehand.
struct Term {
    float value = 0.0f;
    int calls = 0;
    FuncList<int>* list = nullptr;
    float Give(int /*enemy*/) {
        ++calls;
        return value;
    }
    float RemoveSelf(int /*enemy*/) {
        list->Unregister(this, &Term::RemoveSelf);
        return value;
    }
};

TEST(FuncListTest, SumsEveryRegistrationInOrderIn32BitFloat) {
    FuncList<int> list;
    EXPECT_EQ(list.Sum(0), 0.0f) << "an empty list sums to 0";
    Term a{0.1f}, b{0.1f}, c{0.1f};
    list.Register(&a, &Term::Give);
    list.Register(&b, &Term::Give);
    list.Register(&c, &Term::Give);
    // Float addition rounds at each step, so the expected value is added in registration order and
    // compared exactly.
    const float expected = (0.1f + 0.1f) + 0.1f;
    EXPECT_EQ(list.Sum(7), expected);
    EXPECT_EQ(a.calls + b.calls + c.calls, 3) << "each handler runs once per sum";
}

TEST(FuncListTest, ARepeatedHandlerCountsPerRegistrationAndLeavesOneAtATime) {
    FuncList<int> list;
    Term a{2.0f};
    Term stranger{5.0f};
    list.Register(&a, &Term::Give);
    list.Register(&a, &Term::Give);
    EXPECT_EQ(list.Sum(0), 4.0f);
    // Removes one of the two equal registrations, so the sum falls from 4 to 2 and not to 0.
    list.Unregister(&a, &Term::Give);
    EXPECT_EQ(list.Sum(0), 2.0f);

    list.Unregister(&stranger, &Term::Give);
    list.Unregister(static_cast<Term*>(nullptr), &Term::Give);
    list.Register(static_cast<Term*>(nullptr), &Term::Give);
    EXPECT_EQ(list.Sum(0), 2.0f) << "strangers and null handlers change nothing";
    list.UnregisterAll();
    EXPECT_EQ(list.Sum(0), 0.0f);
}

TEST(FuncListTest, AHandlerThatChangesTheListBeingSummedFailsTheSum) {
    FuncList<int> list;
    Term self{1.0f};
    self.list = &list;
    Term after{1.0f};
    list.Register(&self, &Term::RemoveSelf);
    list.Register(&after, &Term::Give);
    // The self-removing handler is registered first, so the sum must throw before it reaches the
    // second one.
    EXPECT_THROW(list.Sum(0), Framework::InvalidOperationError);
    EXPECT_EQ(after.calls, 0) << "later handlers are not called";
}

}  // namespace
}  // namespace Quarn::Game
