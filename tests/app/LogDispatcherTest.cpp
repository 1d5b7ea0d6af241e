// Tests of the analytics fan-out: which service receives which event, with which fields.
#include <gtest/gtest.h>

#include "engine/services/RecordingAnalyticsSink.h"
#include "framework/analytics/LogDispatcher.h"

namespace Quarn::Log::Internal {
namespace {

using Engine::AnalyticsEvent;
using Engine::AnalyticsValue;

// Sends single log calls through the static LogDispatcher and reads back from one shared recording
// sink what the design, events and attribution services each made of them. SetUp starts design and
// attribution and binds all three; the events service gets nothing until MakeSecondReady has run.
// The binding is static state holding pointers into the fixture, so TearDown has to undo it before
// the members are destroyed.
class LogDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        design.Initialize();
        attribution.Initialize("0123456789abcdefABCDEF", "", nullptr);
        attribution.Start();
        // Drops anything recorded while the services start, so the tests can compare exact event
        // counts.
        sink.Clear();
        // The function at the end supplies the user id; its "u-42" comes back as af_user_id in the
        // attribution events.
        LogDispatcher::Bind({&design, &events, &attribution, [] { return std::string("u-42"); }});
    }
    void TearDown() override { LogDispatcher::Bind({}); }

    // Both switches are needed: one lets the service itself collect, the other tells the
    // dispatcher to forward to it.
    void MakeSecondReady() {
        events.SetCollectionEnabled(true);
        LogDispatcher::SetSecondServiceReady(true);
    }

    // Returns a fresh vector, so a pointer from Field() must be used within the same expression or
    // the vector kept in a local.
    std::vector<AnalyticsEvent> Of(const char* service) const { return sink.EventsOf(service); }

    // Gives "<missing>" both for an absent field and for one that holds no string, so a comparison
    // fails readably instead of throwing, and an empty text stays distinct from an absent one.
    static std::string Text(const AnalyticsEvent& event, const std::string& field) {
        const AnalyticsValue* value = event.Field(field);
        return value != nullptr && std::holds_alternative<std::string>(*value)
                   ? std::get<std::string>(*value)
                   : std::string("<missing>");
    }

    // Declared before the services because they are constructed with it; it is also destroyed
    // after them.
    Engine::RecordingAnalyticsSink sink;
    Engine::DesignAnalytics design{sink};
    Engine::EventAnalytics events{sink};
    Engine::AttributionTracker attribution{sink};
};

TEST_F(LogDispatcherTest, UnreadySecondServiceGetsNothingAndDetailNeverReachesTheFirst) {
    LogDispatcher::LogDesignEvent("EnterLobby", "detail", std::nullopt);
    ASSERT_EQ(Of("design").size(), 1u);
    EXPECT_EQ(Text(Of("design")[0], "event_id"), "EnterLobby");
    EXPECT_TRUE(Of("events").empty());

    MakeSecondReady();
    LogDispatcher::LogDesignEvent("EnterLobby", "detail", 2.5f);
    // Just one event: the call made before readiness was dropped, not queued. The equal name also
    // shows that the dispatcher itself does not filter repeats.
    ASSERT_EQ(Of("events").size(), 1u);
    EXPECT_EQ(Of("events")[0].kind, "EnterLobby:detail");
    ASSERT_NE(Of("events")[0].Field("value"), nullptr);
    // 2.5 is exact in both float and double, so widening it needs no tolerance here.
    EXPECT_EQ(std::get<double>(*Of("events")[0].Field("value")), 2.5);

    // An empty detail adds no colon to the kind, and an absent value leaves the event without
    // fields.
    LogDispatcher::LogDesignEvent("ClickStartGame", "", std::nullopt);
    EXPECT_EQ(Of("events").back().kind, "ClickStartGame");
    EXPECT_TRUE(Of("events").back().fields.empty());
}

TEST_F(LogDispatcherTest, OnlyTheTwoMilestonesReachAttribution) {
    // FirstGameOver turns its value into the level text: 3.0 gives "3", 2.5 gives "2.5", and no
    // value gives "1". The lower-case row shows that event names are matched by exact case, unlike
    // the texts given to the parsers.
    const struct {
        const char* event;
        std::optional<float> value;
        const char* attributionKind;  // null: nothing sent
        const char* level;
    } cases[] = {
        {"FirstEnterLobby", std::nullopt, "af_complete_registration", nullptr},
        {"FirstGameOver", 3.0f, "af_tutorial_completion", "3"},
        {"FirstGameOver", std::nullopt, "af_tutorial_completion", "1"},
        {"FirstGameOver", 2.5f, "af_tutorial_completion", "2.5"},
        {"FirstBoss", std::nullopt, nullptr, nullptr},
        {"firstenterlobby", std::nullopt, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        sink.Clear();
        LogDispatcher::LogDesignEvent(c.event, "", c.value);
        const auto sent = Of("attribution");
        if (c.attributionKind == nullptr) {
            EXPECT_TRUE(sent.empty()) << c.event;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.event;
        EXPECT_EQ(sent[0].kind, c.attributionKind);
        EXPECT_EQ(Text(sent[0], "af_user_id"), "u-42");
        // A null level means the row does not check af_level; it does not claim the field is
        // absent.
        if (c.level != nullptr) {
            EXPECT_EQ(Text(sent[0], "af_level"), c.level);
        }
    }
}

TEST_F(LogDispatcherTest, ResourceNameLosesUnderscoresOnlyForTheFirstService) {
    MakeSecondReady();
    LogDispatcher::LogResourceEvent("Source", "Currency_Gold", 120.0f, "exchange", "Quest");
    ASSERT_EQ(Of("design").size(), 1u);
    EXPECT_EQ(Text(Of("design")[0], "currency"), "CurrencyGold");
    EXPECT_EQ(Text(Of("design")[0], "flow"), "Source");
    ASSERT_EQ(Of("events").size(), 1u);
    EXPECT_EQ(Of("events")[0].kind, "resource_event");
    EXPECT_EQ(Text(Of("events")[0], "resource"), "Currency_Gold");
    EXPECT_EQ(Text(Of("events")[0], "item_type"), "exchange");
    EXPECT_EQ(Text(Of("events")[0], "item_id"), "Quest");
}

// The first service leaves out an absent level and score, while the second receives them as "" and
// 0.
TEST_F(LogDispatcherTest, ProgressionCarriesEmptyLevelAndZeroScoreToTheSecondService) {
    MakeSecondReady();
    LogDispatcher::LogProgressionEvent("Start", "C12", std::nullopt, std::nullopt);
    const auto first = Of("design");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(Text(first[0], "progression1"), "C12");
    EXPECT_EQ(first[0].Field("progression2"), nullptr);
    EXPECT_EQ(first[0].Field("score"), nullptr);
    const auto second = Of("events");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(Text(second[0], "level"), "");
    EXPECT_EQ(std::get<std::int64_t>(*second[0].Field("score")), 0);
}

TEST_F(LogDispatcherTest, AdCompleteAloneReachesAttributionAndTheFirstServiceSeesShow) {
    for (const char* action : {"Complete", "Closed", "Failed"}) {
        sink.Clear();
        // The first service is told Show and Interstitial whatever the action and even though the
        // type passed is Rewarded. Attribution gets one event for Complete and none for Closed or
        // Failed.
        LogDispatcher::LogAdEvent(action, "Rewarded", "standin", "reward_1");
        ASSERT_EQ(Of("design").size(), 1u);
        EXPECT_EQ(Text(Of("design")[0], "action"), "Show") << action;
        EXPECT_EQ(Text(Of("design")[0], "ad_type"), "Interstitial") << action;
        EXPECT_EQ(Of("attribution").size(), std::string(action) == "Complete" ? 1u : 0u) << action;
    }
    EXPECT_EQ(Text(Of("design").back(), "ad_type"), "Interstitial");
}

// Unknown text falls back per parser: Start for a status, Warning for a severity, Undefined for a
// flow.
TEST_F(LogDispatcherTest, ParsersIgnoreCaseAndFallBack) {
    using D = Engine::DesignAnalytics;
    EXPECT_EQ(LogDispatcher::ParseStatus("complete"), D::ProgressionStatus::Complete);
    EXPECT_EQ(LogDispatcher::ParseStatus("Whatever"), D::ProgressionStatus::Start);
    EXPECT_EQ(LogDispatcher::ParseSeverity("CRITICAL"), D::ErrorSeverity::Critical);
    EXPECT_EQ(LogDispatcher::ParseSeverity(""), D::ErrorSeverity::Warning);
    EXPECT_EQ(LogDispatcher::ParseAdAction("rewardreceived"), D::AdAction::RewardReceived);
    EXPECT_EQ(LogDispatcher::ParseAdType("banner"), D::AdType::Banner);
    EXPECT_EQ(LogDispatcher::ParseFlow("sink"), D::ResourceFlow::Sink);
    EXPECT_EQ(LogDispatcher::ParseFlow("Exchange"), D::ResourceFlow::Undefined);
}

}  // namespace
}  // namespace Quarn::Log::Internal
