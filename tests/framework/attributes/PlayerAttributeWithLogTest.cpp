// Tests of PlayerAttributeWithLog: logged Add/Set, the guarded setter and reading a save value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/attributes/PlayerAttributeWithLog.h"

namespace {

using namespace Quarn::Framework;
using Quarn::Log::ResourceFlow;
using Quarn::Log::ResourceReason;

// Owns its text, because the sink is handed string views that may not outlive the call.
struct LoggedEvent {
    ResourceFlow flow;
    std::string item;
    float amount;
    std::string reason;
    // Amounts are compared exactly, without a float tolerance; the expected 20, 30 and 60 are
    // exact in a float, so whole events can be compared at once.
    bool operator==(const LoggedEvent&) const = default;
};

class LoggedAttributeTest : public ::testing::Test {
protected:
    // The new sink captures this fixture, so TearDown has to put the previous one back, or a later
    // report would call into a destroyed object.
    void SetUp() override {
        previous_ = ResourceEventReporter::SetSink([this](ResourceFlow flow, std::string_view item,
                                                          float amount, std::string_view reason) {
            events.push_back({flow, std::string(item), amount, std::string(reason)});
        });
    }
    void TearDown() override { ResourceEventReporter::SetSink(previous_); }

    std::vector<LoggedEvent> events;

private:
    ResourceEventReporter::Sink previous_;
};

TEST_F(LoggedAttributeTest, AddLogsFirstThenStoresAndRaises) {
    PlayerAttributeWithLog<std::int64_t> gold(100);
    gold.SetBindName("Currency_Gold");
    std::vector<std::int64_t> diffs, updates;
    // Filled inside the update handler, so it shows how many events were out when the new value
    // was raised. A count taken after Add could not prove the order.
    std::size_t eventsSeenByHandler = 0;
    gold.OnValueDiff.Add([&](std::int64_t d) { diffs.push_back(d); });
    gold.OnValueUpdated.Add([&](std::int64_t v) {
        updates.push_back(v);
        eventsSeenByHandler = events.size();
    });
    // The sign picks the flow and the log carries the magnitude: 100 - 30 stores 70 and logs a
    // Sink of 30, while OnValueDiff still gets -30.
    gold.Add(-30, "X");
    EXPECT_EQ(events,
              (std::vector<LoggedEvent>{{ResourceFlow::Sink, "Currency_Gold", 30.0f, "X"}}));
    EXPECT_EQ(gold.Value(), 70);
    EXPECT_EQ(diffs, std::vector<std::int64_t>{-30});
    EXPECT_EQ(updates, std::vector<std::int64_t>{70});
    EXPECT_EQ(eventsSeenByHandler, 1u) << "the log goes out before the store";

    // A change of zero neither logs nor raises, so both counts stay at the 1 left by the first
    // Add.
    gold.Add(0, "nothing");
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(updates.size(), 1u);

    PlayerAttributeWithLog<std::int64_t> gems(5);
    gems.SetBindName("Currency_Gem");
    gems.Add(20, ResourceReason::AD);
    EXPECT_EQ(events.back(), (LoggedEvent{ResourceFlow::Source, "Currency_Gem", 20.0f, "AD"}));
    EXPECT_EQ(gems.Value(), 25);
}

TEST_F(LoggedAttributeTest, SetLogsTheDifferenceAndAnEqualValueOnlyRaises) {
    PlayerAttributeWithLog<std::int64_t> stamina(100);
    stamina.SetBindName("CurrentStamina");
    std::vector<std::int64_t> updates;
    stamina.OnValueUpdated.Add([&](std::int64_t v) { updates.push_back(v); });
    // An equal integer has no difference to log but still raises OnValueUpdated with 100, unlike
    // the decimal below.
    stamina.Set(100, "same");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(updates, std::vector<std::int64_t>{100});
    // Set logs the distance from old to new value, so 100 to 40 is a Sink of 60, and the enum
    // reason appears by its name.
    stamina.Set(40, ResourceReason::TimeRecover);
    EXPECT_EQ(
        events,
        (std::vector<LoggedEvent>{{ResourceFlow::Sink, "CurrentStamina", 60.0f, "TimeRecover"}}));
    EXPECT_EQ(stamina.Value(), 40);

    PlayerAttributeWithLog<Decimal> rate(Decimal(10));
    std::vector<Decimal> rateUpdates;
    rate.OnValueUpdated.Add([&](Decimal v) { rateUpdates.push_back(v); });
    // 10.00 and 10 are written with different scales yet count as equal, so nothing is raised.
    rate.Set(Decimal::Parse("10.00").value(), "same");
    EXPECT_TRUE(rateUpdates.empty()) << "a decimal raises nothing for an equal value";
}

TEST_F(LoggedAttributeTest, DecimalOverflowComesAfterTheLog) {
    PlayerAttributeWithLog<Decimal> amount(Decimal::MaxValue());
    amount.SetBindName("Amount");
    // The event goes out before the sum is stored, so the throw leaves one logged event beside an
    // unchanged value.
    EXPECT_THROW(amount.Add(Decimal(1), "grant"), DecimalOverflow);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(amount.Value(), Decimal::MaxValue());
}

TEST_F(LoggedAttributeTest, DirectAssignmentIsRefusedOutsideSaveReading) {
    PlayerAttributeWithLog<std::int64_t> gold(100);
    gold.SetBindName("Currency_Gold");
    try {
        gold.GuardedSet(5);
        FAIL() << "expected InvalidOperationError";
    } catch (const InvalidOperationError& error) {
        EXPECT_NE(std::string(error.what()).find("Currency_Gold"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("Add()"), std::string::npos);
    }
    EXPECT_EQ(gold.Value(), 100);

    // Reading JSON passes through the same guard as a direct assignment, so it also needs an open
    // scope.
    JsonTextReader refused(R"({"Value":250})");
    EXPECT_THROW(ReadJsonValue(refused, gold), InvalidOperationError);

    {
        GameSaveDeserializationContext::Scope reading;
        JsonTextReader reader(R"({"Value":250})");
        EXPECT_TRUE(ReadJsonValue(reader, gold));
    }
    EXPECT_FALSE(GameSaveDeserializationContext::IsDeserializing);
    EXPECT_EQ(gold.Value(), 250);
    EXPECT_TRUE(events.empty()) << "a value read from the save is not a gain";
}

TEST_F(LoggedAttributeTest, KindsWithoutArithmeticAreRefused) {
    PlayerAttributeWithLog<NullableText> name(NullableText("a"));
    // Text has no difference that could be logged, so both calls throw before they report or store
    // anything.
    EXPECT_THROW(name.Add(NullableText("b"), "x"), InvalidOperationError);
    EXPECT_THROW(name.Set(NullableText("b"), "x"), InvalidOperationError);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(name.Value(), NullableText("a"));
}

}  // namespace
