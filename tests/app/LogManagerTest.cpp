// Tests of the analytics facade: once-per-run custom events, readiness and the enum names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/services/RecordingAnalyticsSink.h"
#include "framework/analytics/LogDispatcher.h"
#include "framework/analytics/LogManager.h"
#include "framework/save/QuarnItem.h"

namespace Quarn::Log {
namespace {

using Engine::EventAnalytics;

// Exercises LogManager on top of a bound LogDispatcher and reads the results from a recording sink
// shared by both services. Init starts a readiness check on a worker thread, so a test calls
// InitAndWait before it expects anything from the events service. Names already sent are
// remembered by the manager, which makes the order of calls within a test matter.
class LogManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Bind(EventAnalytics::DependencyStatus::Available); }
    // Waits for the worker before the binding goes away and the events service is destroyed, so no
    // late answer meets a half-removed setup.
    void TearDown() override {
        events->WaitForDependencyCheck();
        Internal::LogDispatcher::Bind({});
    }
    // Call it before Init. The assignment destroys the previous events service, and the dispatcher
    // keeps only a raw pointer, so the new one has to be bound straight away.
    void Bind(EventAnalytics::DependencyStatus status) {
        events = std::make_unique<EventAnalytics>(sink, status);
        // No attribution tracker and no user id function: these tests run with two services.
        Internal::LogDispatcher::Bind({&design, events.get(), nullptr, {}});
    }
    /// Runs Init and waits for the worker thread's readiness answer.
    void InitAndWait() {
        manager.Init();
        events->WaitForDependencyCheck();
    }
    // The two services store a custom event's name in different places: design uses the kind
    // "design" with the name in event_id, the events service uses the kind itself. This brings
    // both to plain names; other design events keep their kind.
    std::vector<std::string> KindsOf(const char* service) const {
        std::vector<std::string> kinds;
        for (const auto& event : sink.EventsOf(service)) {
            kinds.push_back(event.kind == "design" ? std::get<std::string>(*event.Field("event_id"))
                                                   : event.kind);
        }
        return kinds;
    }

    // Members are initialised in this order, so the world and its scope are in place when
    // Instance() is called for the last one.
    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Engine::RecordingAnalyticsSink sink;
    Engine::DesignAnalytics design{sink};
    std::unique_ptr<EventAnalytics> events;
    LogManager& manager = *LogManager::Instance();
};

// Seven calls leave four events. The repeat is recognised by name, whether the event was given as
// an enum value or as text.
TEST_F(LogManagerTest, CustomEventsGoOutOncePerAppRunPerName) {
    InitAndWait();
    manager.LogCustomEvent(CustomEventID::EnterLobby);
    manager.LogCustomEvent(CustomEventID::EnterLobby);
    manager.LogCustomEvent("GameOver_C4", "");
    manager.LogCustomEvent("GameOver_C4", "");
    manager.LogCustomEvent("GameOver_Hard", "", 2.0f);
    manager.LogCustomEvent(CustomEventID::LoginStepLoadData);
    manager.LogCustomEvent(CustomEventID::LoginStepLoadData);

    EXPECT_EQ(KindsOf("design"), (std::vector<std::string>{"EnterLobby", "GameOver_C4",
                                                           "GameOver_Hard", "LoginStepLoadData"}));
    // Asked by text although it was sent by enum value, so both forms share one record of names.
    EXPECT_TRUE(manager.WasSent("EnterLobby"));
    EXPECT_FALSE(manager.WasSent("ClickStartGame"));
}

TEST_F(LogManagerTest, SecondServiceBecomesReadyFromItsWorkerThread) {
    // Checked before Init, so that the later true can only come from the worker's answer.
    EXPECT_FALSE(manager.IsSecondAnalyticsReady());
    InitAndWait();
    EXPECT_TRUE(manager.IsSecondAnalyticsReady());
    EXPECT_TRUE(design.IsInitialized());
    EXPECT_EQ(KindsOf("events"), (std::vector<std::string>{"analytics_initialized"}));
}

TEST_F(LogManagerTest, UnavailableSecondServiceStaysSkipped) {
    // Replaces the service from SetUp while Init has not yet run, so the check answers with this
    // status.
    Bind(EventAnalytics::DependencyStatus::UnavailableMissing);
    InitAndWait();
    EXPECT_FALSE(manager.IsSecondAnalyticsReady());
    manager.LogError("load failed", "Error");
    // Not even analytics_initialized is recorded, while the first service still gets the error.
    EXPECT_TRUE(sink.EventsOf("events").empty());
    EXPECT_EQ(sink.EventsOf("design").size(), 1u);
}

TEST_F(LogManagerTest, EventWithDetailBeforeReadinessNeverReachesTheSecondService) {
    design.Initialize();  // the first service is up, the second not yet
    manager.LogCustomEvent(CustomEventID::FirstBoss, "C4");
    InitAndWait();
    // The first call already marked the name as sent, although only one service received it. This
    // repeat is therefore held back from both, and no "FirstBoss:C4" turns up later.
    manager.LogCustomEvent(CustomEventID::FirstBoss, "C4");
    EXPECT_EQ(KindsOf("design"), (std::vector<std::string>{"FirstBoss"}));
    EXPECT_EQ(KindsOf("events"), (std::vector<std::string>{"analytics_initialized"}));
}

TEST_F(LogManagerTest, EnumerationsTravelByName) {
    InitAndWait();
    // Removes analytics_initialized, so index 0 below is the first call made here.
    sink.Clear();
    manager.LogResourceEvent(ResourceFlow::Sink, "Currency_Gem", 50.0f, ResourceReason::Quest);
    // The reason may also be free text; like the enum's name, it ends up in item_id.
    manager.LogResourceEvent(ResourceFlow::Source, "Currency_Gold", 5.0f, "BlackMarket_Fireball");
    manager.LogAdEvent(AdResult::Closed, AdType::Rewarded, "standin", "reward");
    manager.LogProgressionEvent(ProgressionStatus::Fail, "Sub2", "3", 120);

    const auto second = sink.EventsOf("events");
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(std::get<std::string>(*second[0].Field("flow")), "Sink");
    EXPECT_EQ(std::get<std::string>(*second[0].Field("item_id")), "Quest");
    EXPECT_EQ(std::get<std::string>(*second[1].Field("item_id")), "BlackMarket_Fireball");
    // The second service gets the real result and ad type, where the dispatcher gives the first
    // one Show and Interstitial.
    EXPECT_EQ(std::get<std::string>(*second[2].Field("action")), "Closed");
    EXPECT_EQ(std::get<std::string>(*second[2].Field("ad_type")), "Rewarded");
    EXPECT_EQ(std::get<std::string>(*second[3].Field("status")), "Fail");
    EXPECT_EQ(std::get<std::int64_t>(*second[3].Field("score")), 120);
}

// A JSON detail bypasses the once-per-run rule: two equal calls give two events. The compact JSON
// text is appended after a colon, and a null pointer is written as "null".
TEST_F(LogManagerTest, JsonDetailIsSentEveryTimeAndNullWhenMissing) {
    InitAndWait();
    sink.Clear();
    const nlohmann::ordered_json detail = {{"stage", 3}};
    manager.LogCustomEvent(CustomEventID::OpenSystem, &detail);
    manager.LogCustomEvent(CustomEventID::OpenSystem, &detail);
    // The cast gives the null the type of the JSON pointer overload.
    manager.LogCustomEvent(CustomEventID::OpenSystem,
                           static_cast<const nlohmann::ordered_json*>(nullptr));
    EXPECT_EQ(KindsOf("events"),
              (std::vector<std::string>{R"(OpenSystem:{"stage":3})", R"(OpenSystem:{"stage":3})",
                                        "OpenSystem:null"}));
}

TEST_F(LogManagerTest, ItemOverloadsLogTheSpendingFirstThenEachGain) {
    InitAndWait();
    sink.Clear();
    using Common::QuarnItem;
    using Framework::Decimal;
    // 30, 1.5 and 2 are exact in binary, so the amounts can be compared without a tolerance.
    const QuarnItem spend("Currency_Gem", Decimal::FromFloat(30.0f));
    const LogManager::Items gains = {
        std::make_shared<QuarnItem>("Currency_Gold", Decimal::FromFloat(1.5f)),
        std::make_shared<QuarnItem>("Fireball", Decimal::FromFloat(2.0f))};
    // One spent item and two gains become three events, a Sink and then a Source per gain in list
    // order, all with the same reason as item_id.
    manager.LogResourceEvent(spend, gains, ResourceReason::BlackMarket);

    const auto logged = sink.EventsOf("events");
    // Must stop the test on a mismatch, since the loop uses the logged count to index the three
    // expected rows.
    ASSERT_EQ(logged.size(), 3u);
    const struct {
        const char* flow;
        const char* resource;
        double amount;
    } expected[] = {{"Sink", "Currency_Gem", 30.0},
                    {"Source", "Currency_Gold", 1.5},
                    {"Source", "Fireball", 2.0}};
    for (std::size_t i = 0; i < logged.size(); ++i) {
        EXPECT_EQ(std::get<std::string>(*logged[i].Field("flow")), expected[i].flow);
        EXPECT_EQ(std::get<std::string>(*logged[i].Field("resource")), expected[i].resource);
        EXPECT_EQ(std::get<double>(*logged[i].Field("amount")), expected[i].amount);
        EXPECT_EQ(std::get<std::string>(*logged[i].Field("item_id")), "BlackMarket");
    }
}

}  // namespace
}  // namespace Quarn::Log
