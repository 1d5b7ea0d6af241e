// Tests of the analytics and attribution stand-ins and their sinks.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "TempFolder.h"
#include "engine/core/LogCapture.h"
#include "engine/services/AttributionTracker.h"
#include "engine/services/DesignAnalytics.h"
#include "engine/services/EventAnalytics.h"
#include "engine/services/JsonLinesAnalyticsSink.h"
#include "engine/services/RecordingAnalyticsSink.h"

namespace Engine {
namespace {

// Splits the file at newlines and drops them. A file that cannot be opened gives an empty list, so
// the size assertions in the callers must come before any indexing.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(AnalyticsTest, TheFileSinkAppendsOneJsonObjectPerLine) {
    Testing::TempFolder folder;
    // The test does not create "logs" itself, so the sink has to make the missing parent folder.
    const auto file = folder / "logs" / "analytics_design.jsonl";
    {
        // The block ends the first sink's life before the second opens the same path, as happens
        // between two runs of a program.
        JsonLinesAnalyticsSink sink(file);
        DesignAnalytics design(sink);
        design.Initialize();
        design.DesignEvent("EnterLobby");
        // The item id holds a real newline and quotes. Written unescaped, the newline would split
        // this object over two lines and the count of 3 below would fail.
        design.ResourceEvent(DesignAnalytics::ResourceFlow::Source, "CurrencyGold", 12.5f,
                             "exchange", "Quest\nwith \"quotes\"");
    }
    {
        JsonLinesAnalyticsSink sink(file);  // a second run appends
        DesignAnalytics design(sink);
        design.Initialize();
        design.ProgressionEvent(DesignAnalytics::ProgressionStatus::Fail, "Normal", "3", 120);
    }
    const auto lines = Lines(file);
    // Two events from the first sink and one from the second. Initialize adds no line of its own.
    ASSERT_EQ(lines.size(), 3u);
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(first["service"], "design");
    EXPECT_EQ(first["kind"], "design");
    EXPECT_EQ(first["event_id"], "EnterLobby");
    // An event sent without a value leaves the field out instead of writing 0, so a reader can
    // tell the two apart.
    EXPECT_FALSE(first.contains("value"));
    EXPECT_TRUE(first["time"].get<std::string>().ends_with("Z"));
    const auto second = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(second["flow"], "Source");
    // 12.5 has an exact binary form, so the step from float to double loses nothing and an exact
    // comparison works.
    EXPECT_DOUBLE_EQ(second["amount"].get<double>(), 12.5);
    EXPECT_EQ(second["item_id"], "Quest\nwith \"quotes\"");
    const auto third = nlohmann::ordered_json::parse(lines[2]);
    EXPECT_EQ(third["status"], "Fail");
    EXPECT_EQ(third["progression2"], "3");
    EXPECT_EQ(third["score"], 120);
}

TEST(AnalyticsTest, DesignEventsBeforeInitialisationAreDropped) {
    RecordingAnalyticsSink sink;
    DesignAnalytics design(sink);
    // Must exist before the early event, so that the warning it causes is captured.
    LogCapture log;
    design.DesignEvent("Early", 1.0f);
    EXPECT_TRUE(sink.Events().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "before"));
    design.Initialize();
    design.AdEvent(DesignAnalytics::AdAction::Show, DesignAnalytics::AdType::Interstitial,
                   "AppLovin", "unit-1");
    design.ErrorEvent(DesignAnalytics::ErrorSeverity::Warning, "RewardedAd Load Failed: x");
    const auto events = sink.Events();
    // Only the two events sent after Initialize are here: the early one was discarded, not held
    // back and delivered later.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<std::string>(*events[0].Field("action")), "Show");
    EXPECT_EQ(std::get<std::string>(*events[0].Field("ad_type")), "Interstitial");
    EXPECT_EQ(std::get<std::string>(*events[1].Field("severity")), "Warning");
}

TEST(AnalyticsTest, TheSecondServiceBecomesReadyFromAWorkerThread) {
    RecordingAnalyticsSink sink;
    EventAnalytics events(sink);
    events.LogEvent("before_ready");  // collection is still off
    // Atomic because the worker sets it. The thread id beside it is a plain variable and is read
    // only after the wait below.
    std::atomic<bool> ready{false};
    std::thread::id continuationThread;
    events.CheckDependenciesAsync([&](EventAnalytics::DependencyStatus status) {
        continuationThread = std::this_thread::get_id();
        if (status == EventAnalytics::DependencyStatus::Available) {
            events.SetCollectionEnabled(true);
            events.LogEvent("analytics_initialized");
            ready = true;
        }
    });
    // The continuation captures locals by reference, so the test waits for it to finish before
    // reading them.
    events.WaitForDependencyCheck();
    EXPECT_TRUE(ready.load());
    EXPECT_NE(continuationThread, std::this_thread::get_id());
    // The explicit string and int64 types matter: std::get below throws if the field holds another
    // type.
    events.LogEvent("progression",
                    {{"status", std::string("Start")}, {"score", std::int64_t{0}}, {"value", 2.5}});
    const auto recorded = sink.Events();
    // "before_ready" is missing because it was logged before collection was switched on; events
    // logged then are lost, not queued.
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].kind, "analytics_initialized");
    EXPECT_EQ(recorded[1].kind, "progression");
    EXPECT_EQ(std::get<std::int64_t>(*recorded[1].Field("score")), 0);
}

TEST(AnalyticsTest, AnUnavailableSecondServiceNeverRecords) {
    RecordingAnalyticsSink sink;
    std::atomic<bool> ready{false};
    {
        // The second argument fixes the result of the dependency check, so the failing path runs
        // without any real dependency being absent.
        EventAnalytics events(sink, EventAnalytics::DependencyStatus::UnavailableMissing);
        events.CheckDependenciesAsync([&](EventAnalytics::DependencyStatus status) {
            if (status == EventAnalytics::DependencyStatus::Available) {
                ready = true;
            }
        });
        // The destructor joins the worker: the continuation has run by the end of this scope.
    }
    EXPECT_FALSE(ready.load());
    EXPECT_TRUE(sink.Events().empty());
}

// Keeps a copy of every conversion report, so a test can count the callbacks after the tracker is
// gone.
class RecordingListener : public AttributionListener {
public:
    void OnConversionDataSuccess(const std::map<std::string, std::string>& data) override {
        conversions.push_back(data);
    }
    std::vector<std::map<std::string, std::string>> conversions;
};

TEST(AnalyticsTest, AttributionNeedsItsKeyAndNeverWritesIt) {
    Testing::TempFolder folder;
    const auto file = folder / "attribution.jsonl";
    // Declared outside the block because the tracker holds its address and the test reads it after
    // the tracker has been destroyed.
    RecordingListener listener;
    {
        JsonLinesAnalyticsSink sink(file);
        AttributionTracker tracker(sink);
        LogCapture log;
        tracker.SendEvent("too_early", {});
        // An empty key is no crash and no exception: Start logs an error and the tracker stays
        // stopped.
        tracker.Initialize("", "", &listener);
        tracker.Start();
        EXPECT_FALSE(tracker.IsStarted());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "developer key"));

        // The same tracker can be initialised again after the refused attempt.
        tracker.Initialize("SecretDevKey0123456789", "", &listener);
        tracker.Start();
        EXPECT_TRUE(tracker.IsStarted());
        tracker.SendEvent("af_tutorial_completion", {{"af_level", "3"}, {"af_user_id", "u1"}});
        EXPECT_FALSE(log.Contains("SecretDevKey"));
    }
    // Exactly one report: the refused Start gave none, the accepted one gave one.
    ASSERT_EQ(listener.conversions.size(), 1u);
    const auto lines = Lines(file);
    // The tutorial event is the second line, after one record from the accepted start. "too_early"
    // was sent before any key was set and left no line.
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        // The key must not appear in any record; the check inside the block covers the log in the
        // same way.
        EXPECT_EQ(line.find("SecretDevKey"), std::string::npos);
    }
    const auto event = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(event["kind"], "af_tutorial_completion");
    EXPECT_EQ(event["af_level"], "3");
    EXPECT_EQ(event["af_user_id"], "u1");
}

}  // namespace
}  // namespace Engine
