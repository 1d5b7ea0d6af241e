// The game clock's dates and its roll-over loop, driven by an injected device clock and the
// headless frame loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/SaveKeeperWiring.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/services/Preferences.h"
#include "framework/clock/TimeManager.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/AppPreferences.h"
#include "framework/online/OnlineSettings.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Framework {
namespace {

namespace fs = std::filesystem;

// Drives the game clock through a device clock that a test moves by assigning device_, while the
// headless driver steps the frames that let the check loop run. StartAt sets that clock, fetches
// the time, makes a new save and starts the loop, in that order, because the first check compares
// the fetched time with the dates in the save. What the clock publishes reaches BusRecorder, and
// what it stamps or clears is read back through Save(). Tests clear the recorder after StartAt
// when they want only the events of later ticks.
DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
}

// One list takes the events of the three channels, so a comparison checks their order across
// channels as well as their presence.
struct BusRecorder {
    std::vector<std::string> events;
    bool throwOnNewDay = false;
    void NewDay(Event::EventArgs&) {
        // Recorded before the throw, so a failing call still leaves its trace and a repeated
        // roll-over would show in the list.
        events.push_back("NewDay");
        if (throwOnNewDay) {
            throw std::runtime_error("listener failed");
        }
    }
    void NewWeek(Event::EventArgs&) { events.push_back("NewWeek"); }
    void NewMonth(Event::EventArgs&) { events.push_back("NewMonth"); }
};

// A world with the game clock over a device clock the test sets, and a save keeper holding a
// new player's record. Both time roads are absent, so every fetch takes the device's time.
class GameClockTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the scope follows its world, and the
    // folder precedes the preferences. The comma expression creates the folder on disk before
    // prefs.db is opened in it. Process id and counter keep the folders of parallel runs and of
    // successive tests apart.
    GameClockTest()
        : scope_(world_),
          driver_(world_, 0.25f),
          folder_(fs::temp_directory_path() /
                  ("quarn-clock-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))),
          preferences_((fs::create_directories(folder_), folder_ / "prefs.db")),
          prefsOverride_(preferences_),
          savedSettings_(Network::OnlineSettings::Current()) {
        // A copy of the installed settings, so one field changes and savedSettings_ still holds
        // the state the destructor puts back.
        Network::OnlineSettings settings = savedSettings_;
        settings.cipherIv = "abcdefghijklmnop";
        Network::OnlineSettings::Install(settings);
        clock_ = TimeManager::Instance();
        Main::ServerTimeManager::Environment environment;
        // Captures the fixture, not a time: device_ is read at each call, so assigning it later
        // moves the clock without installing a new environment.
        environment.deviceUtcNow = [this] { return device_; };
        clock_->SetServerTimeEnvironment(environment);
        keeper_ = &world_.CreateObject("Main").AddComponent<Common::GameSaveManager>(
            Content::AppSaveKeeperServices(&preferences_));
        auto& bus = *Event::Dispatcher::Instance();
        subscriptions_.Add(bus.Subscribe("NewDay", &recorder_, &BusRecorder::NewDay));
        subscriptions_.Add(bus.Subscribe("NewWeek", &recorder_, &BusRecorder::NewWeek));
        subscriptions_.Add(bus.Subscribe("NewMonth", &recorder_, &BusRecorder::NewMonth));
    }

    ~GameClockTest() override {
        // The bus was given the address of recorder_, so the subscriptions go before the recorder
        // does.
        subscriptions_.Clear();
        Network::OnlineSettings::Install(savedSettings_);
        // The overload taking an error code does not throw on a failed removal; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Fetches the time (the device's), loads a new save and starts the loop at `start`.
    void StartAt(const DateTime& start) {
        // Set before Init, which takes its time from the device clock.
        device_ = start;
        Engine::Task<bool> init = clock_->Init();
        // With both time roads absent the fetch finishes without a frame being stepped. A failed
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(init.IsDone());
        ASSERT_TRUE(init.Result());
        keeper_->InitSave();
        clock_->StartCheckNewDay();
    }

    // Runs one tick of the loop (5 s of game time).
    void Tick() { driver_.RunSeconds(5.1); }

    // Needs StartAt first, since the pointer is dereferenced unchecked. Ask again after a save is
    // loaded instead of keeping the reference.
    Common::GameSave& Save() { return *keeper_->SaveData(); }

    // Shared by the fixtures of the whole process, because a new fixture object is built for each
    // test.
    static inline int next_ = 0;
    Engine::World world_;
    SingletonWorld::Scope scope_;
    Engine::HeadlessDriver driver_;
    fs::path folder_;
    Engine::Preferences preferences_;
    Network::AppPreferences::Override prefsOverride_;
    Network::OnlineSettings savedSettings_;
    DateTime device_ = Utc(2024, 1, 10, 12);
    TimeManager* clock_ = nullptr;
    Common::GameSaveManager* keeper_ = nullptr;
    BusRecorder recorder_;

    // Declared last and so destroyed first, while recorder_ still exists.
    Quarn::Event::SubscriptionList subscriptions_;
};

TEST_F(GameClockTest, DatesStartTheWeekOnMondayAndTheMonthOnTheFirst) {
    struct Case {
        DateTime now, week, month, nextMonth;
    };
    // Sunday closes a week: 7 January goes back six days to Monday the 1st, while the 8th starts
    // its own week. The last row goes back from Sunday 3 March over the leap day to 26 February,
    // so a week may start in an earlier month than the one GetGameMonth gives.
    const Case cases[] = {
        {Utc(2024, 1, 7, 23, 59), Utc(2024, 1, 1), Utc(2024, 1, 1), Utc(2024, 2, 1)},  // Sunday
        {Utc(2024, 1, 8, 0, 0), Utc(2024, 1, 8), Utc(2024, 1, 1), Utc(2024, 2, 1)},    // Monday
        {Utc(2024, 1, 31, 10), Utc(2024, 1, 29), Utc(2024, 1, 1), Utc(2024, 2, 1)},
        {Utc(2024, 3, 3, 1), Utc(2024, 2, 26), Utc(2024, 3, 1), Utc(2024, 4, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.ToIsoString());
        StartAt(c.now);
        EXPECT_EQ(clock_->GetGameToday(), c.now.Date());
        EXPECT_EQ(clock_->GetGameWeek(), c.week);
        EXPECT_EQ(clock_->GetGameNextWeek(), c.week.AddDays(7));
        EXPECT_EQ(clock_->GetGameMonth(), c.month);
        EXPECT_EQ(clock_->GetGameNextMonth(), c.nextMonth);
        EXPECT_EQ(clock_->GetGameTomorrow(), c.now.Date().AddDays(1));
        // The dates above are cut to midnight; the timestamp keeps the time of day.
        EXPECT_EQ(clock_->GetCurrentTimestamp(), c.now.ToUnixSeconds());
    }
}

TEST_F(GameClockTest, ANewSaveGetsAllThreeEventsAtTheFirstCheckAndNothingLaterThatDay) {
    StartAt(Utc(2024, 1, 10, 12));
    EXPECT_EQ(recorder_.events, (std::vector<std::string>{"NewDay", "NewWeek", "NewMonth"}));
    // The stamps hold the start of each period, not the moment of play: noon on Wednesday the 10th
    // gives the 10th, Monday the 8th and the 1st, at midnight.
    EXPECT_EQ(Save().GetLastPlayDate(), Utc(2024, 1, 10));
    EXPECT_EQ(Save().GetLastPlayWeek(), Utc(2024, 1, 8));
    EXPECT_EQ(Save().GetLastPlayMonth(), Utc(2024, 1, 1));
    recorder_.events.clear();
    // The last second of the same day, the latest time that must not roll over.
    device_ = Utc(2024, 1, 10, 23, 59, 59);
    Tick();
    EXPECT_TRUE(recorder_.events.empty());
}

// A moment two seconds before midnight and the events due after it, in publishing order: day,
// week, month.
struct EdgeCase {
    const char* name;
    DateTime before;
    std::vector<std::string> expected;
};

TEST_F(GameClockTest, CrossingDayWeekAndMonthEdges) {
    const EdgeCase edges[] = {
        {"Tuesday to Wednesday", Utc(2024, 1, 9, 23, 59, 58), {"NewDay"}},
        {"Sunday to Monday", Utc(2024, 1, 7, 23, 59, 58), {"NewDay", "NewWeek"}},
        {"Wednesday 31st to Thursday 1st", Utc(2024, 1, 31, 23, 59, 58), {"NewDay", "NewMonth"}},
        {"Sunday 31st to Monday 1st",
         Utc(2024, 3, 31, 23, 59, 58),
         {"NewDay", "NewWeek", "NewMonth"}},
    };
    for (const EdgeCase& edge : edges) {
        SCOPED_TRACE(edge.name);
        StartAt(edge.before);
        // Added after StartAt, whose first check rolls a new save over and would clear them. With
        // one entry in each counter, a count of 0 or 1 tells whether it was cleared.
        Save().DailyLimitPurchaseTimes.Add("Offer", 2);
        Save().WeeklyLimitPurchaseTimes.Add("Weekly", 1);
        Save().MonthlyLimitPurchaseTimes.Add("Monthly", 1);
        recorder_.events.clear();
        // 23:59:58 plus 3 seconds is 00:00:01 of the next day.
        device_ = edge.before.AddSeconds(3);
        Tick();
        EXPECT_EQ(recorder_.events, edge.expected);
        EXPECT_EQ(Save().DailyLimitPurchaseTimes.Count(), 0);
        // NewWeek can stand only at index 1, right after NewDay. For {NewDay, NewMonth} index 1 is
        // NewMonth, so the weekly counter must keep its entry.
        const bool newWeek = edge.expected.size() > 1 && edge.expected[1] == "NewWeek";
        const bool newMonth = edge.expected.back() == "NewMonth";
        EXPECT_EQ(Save().WeeklyLimitPurchaseTimes.Count(), newWeek ? 0 : 1);
        EXPECT_EQ(Save().MonthlyLimitPurchaseTimes.Count(), newMonth ? 0 : 1);
    }
}

TEST_F(GameClockTest, TheLoopStandsStillWhileTheGameIsPaused) {
    StartAt(Utc(2024, 1, 9, 23, 59, 58));
    recorder_.events.clear();
    // The save-check counter rises by one with each pass of the loop, so it shows whether the loop
    // ran even when no event is due.
    const int ticks = keeper_->CheckSaveTimes();
    device_ = Utc(2024, 1, 10, 0, 0, 1);
    // The device clock is already past midnight, but the loop waits in game time, which a scale of
    // zero stops.
    world_.GetTime().timeScale = 0.0f;
    Tick();
    Tick();
    EXPECT_TRUE(recorder_.events.empty());
    EXPECT_EQ(keeper_->CheckSaveTimes(), ticks);
    world_.GetTime().timeScale = 1.0f;
    Tick();
    // One event after two paused ticks: the waits missed during the pause are not made up.
    EXPECT_EQ(recorder_.events, std::vector<std::string>{"NewDay"});
}

TEST_F(GameClockTest, AFailingCheckIsLoggedAndTheLoopGoesOn) {
    // Capturing starts before StartAt, because the listener already throws in the first check.
    Engine::LogCapture log;
    recorder_.throwOnNewDay = true;
    StartAt(Utc(2024, 1, 9, 12));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "The new-day check failed"));
    // The stamps and clears were done before the events, so the failing listener costs no
    // second roll-over, and the loop keeps ticking.
    const int ticks = keeper_->CheckSaveTimes();
    recorder_.events.clear();
    // The listener is still set to throw, so a second roll-over would be recorded and would fail
    // the test.
    Tick();
    Tick();
    EXPECT_TRUE(recorder_.events.empty());
    EXPECT_EQ(keeper_->CheckSaveTimes(), ticks + 2);
    EXPECT_TRUE(clock_->IsCheckingNewDay());
}

TEST_F(GameClockTest, TheCachedPlayDateFollowsAReplacedSaveButNotAnEditedOne) {
    StartAt(Utc(2024, 1, 10, 12));
    recorder_.events.clear();
    // The same record with an older date: the cached date rules, no second roll-over.
    Save().SetLastPlayDate(Utc(2024, 1, 1));
    Tick();
    EXPECT_TRUE(recorder_.events.empty());
    // A transferred record that last played long ago rolls over by its own date.
    Common::GameSave older;
    older.UserID.SetValue(std::string("account-transferred"));  // a transfer names its account
    // These stamps agree with each other: 1 December 2023 is a Friday in the week of Monday 27
    // November. Against 10 January 2024 the day, week and month all differ, so three events are
    // due.
    older.SetLastPlayDate(Utc(2023, 12, 1));
    older.SetLastPlayWeek(Utc(2023, 11, 27));
    older.SetLastPlayMonth(Utc(2023, 12, 1));
    ASSERT_TRUE(keeper_->LoadGameFromServer(older.ToSaveText()));
    Tick();
    EXPECT_EQ(recorder_.events, (std::vector<std::string>{"NewDay", "NewWeek", "NewMonth"}));
}

TEST_F(GameClockTest, RestartingTheLoopRunsOneLoop) {
    StartAt(Utc(2024, 1, 10, 12));
    const int ticks = keeper_->CheckSaveTimes();
    clock_->StartCheckNewDay();  // the first check of the new loop runs at once
    EXPECT_EQ(keeper_->CheckSaveTimes(), ticks + 1);
    Tick();
    // Had the first loop survived the restart, both would have ticked and the count would be ticks
    // + 3.
    EXPECT_EQ(keeper_->CheckSaveTimes(), ticks + 2);
}

}  // namespace
}  // namespace Quarn::Framework
