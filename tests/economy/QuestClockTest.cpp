// Quests and daily challenges follow the game clock's roll-over: counters, claims and tickets
// reset across a midnight, weekly claims and points only across a Monday, with a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "economy/QuestManager.h"
#include "economy/QuestName.h"
#include "engine/core/HeadlessDriver.h"
#include "framework/clock/TimeManager.h"
#include "framework/values/DateTime.h"
#include "lobby/DailyChallengeManager.h"
#include "tests/lobby/LobbyFixture.h"

namespace Quarn::QuarnQuest {
namespace {

using Framework::DateTime;
using Framework::DateTimeKind;

DateTime Utc(int year, int month, int day, int hour, int minute) {
    return DateTime(year, month, day, hour, minute, 0, 0, DateTimeKind::Utc);
}

// The clock takes its time from device_ through a callback that reads the member on every call, so
// assigning device_ is all it takes to move the date. The simulated seconds run by the driver do
// not change it.
class QuestClockTest : public Testing::LobbyFixture {
protected:
    QuestClockTest() : driver_(World(), 0.25f) {
        clock_ = Framework::TimeManager::Instance();
        Main::ServerTimeManager::Environment environment;
        environment.deviceUtcNow = [this] { return device_; };
        clock_->SetServerTimeEnvironment(environment);
    }

    /// The login's order: the challenge rules, the quests, then the clock's day check.
    void LoginAt(const DateTime& now) {
        device_ = now;
        // The task has to be complete on return, as no frame is run for it. IsDone is tested first
        // so that Result is read only from a finished task. A failure leaves LoginAt alone, and
        // the test body goes on.
        Engine::Task<bool> init = clock_->Init();
        ASSERT_TRUE(init.IsDone() && init.Result());
        UseChallengeLevels(5, 5, 5, 5);
        Game::DailyChallengeManager::Instance()->Init(Root());
        QuestManager::Instance()->Init(Root());
        clock_->StartCheckNewDay();
        Tick();
    }
    /// Moves the device clock and lets the roll-over loop check once.
    void At(const DateTime& now) {
        device_ = now;
        Tick();
    }
    void Tick() { driver_.RunSeconds(5.1); }

    // Gives -1 when the counter does not exist, which keeps a cleared counter apart from one that
    // stands at 0.
    int Goal(const char* key) { return Save().Quest_Goal.GetValueOrDefault(key, -1); }

    Engine::HeadlessDriver driver_;
    DateTime device_ = Utc(2026, 12, 21, 23, 58);  // a Monday
    Framework::TimeManager* clock_ = nullptr;
};

TEST_F(QuestClockTest, MidnightResetsTheDayAndMondayTheWeek) {
    // Both listeners go in before the login, because the first day check already sends an event
    // that the test counts.
    Listen("NewDay");
    Listen("NewWeek");
    LoginAt(Utc(2026, 12, 21, 23, 58));
    ASSERT_EQ(CountOf("NewDay"), 1) << "a new save's first check is a new day";
    // Taken as a baseline, since the test does not fix whether the first login also counts as a
    // new week. Later checks look only at the difference.
    const int weeks = CountOf("NewWeek");
    EXPECT_EQ(Goal("Login_Daily"), 1);
    EXPECT_EQ(Save().Currency_ChallengeTicket_Sub1.Value(), 2);

    // The day's progress, a daily and a weekly claim, some points and a spent ticket.
    Save().Quest_Goal.Set("AD_Watch", 3);
    // The two marks look alike but differ in lifetime: the daily one must be gone after the first
    // midnight, the weekly one only after the Monday.
    Save().SetQuestRewardReceived("AD_Watch", 3);
    Save().SetQuestRewardReceived("Milestone_Weekly", 100);
    Save().QuestPoint_Daily.SetValue(60);
    Save().QuestPoint_Weekly.SetValue(160);
    Save().Currency_ChallengeTicket_Sub1.Set(0, "Test");
    Save().Challenge_AdRemainTimes.Set("Sub1", 0);

    At(Utc(2026, 12, 21, 23, 59));
    EXPECT_EQ(CountOf("NewDay"), 1) << "still Monday";
    At(Utc(2026, 12, 22, 0, 1));
    ASSERT_EQ(CountOf("NewDay"), 2);
    EXPECT_EQ(CountOf("NewWeek"), weeks) << "Tuesday is no new week";
    EXPECT_EQ(Goal("AD_Watch"), -1);
    // The roll-over clears the counters first and then adds the new day's login. The value is
    // therefore 1 again, not 2 from adding to yesterday's, and not -1 from clearing last.
    EXPECT_EQ(Goal("Login_Daily"), 1);
    EXPECT_FALSE(Save().CheckQuestReward("AD_Watch", 3));
    EXPECT_TRUE(Save().CheckQuestReward("Milestone_Weekly", 100));
    EXPECT_EQ(Save().QuestPoint_Daily.Value(), 0);
    EXPECT_EQ(Save().QuestPoint_Weekly.Value(), 160);
    EXPECT_EQ(Save().Currency_ChallengeTicket_Sub1.Value(), 2);
    EXPECT_EQ(Save().Challenge_AdRemainTimes.GetValueOrDefault("Sub1", -1), 2);

    // Sunday night into Monday: a new day and a new week.
    At(Utc(2026, 12, 27, 23, 59));
    ASSERT_EQ(CountOf("NewDay"), 3);
    Save().QuestPoint_Weekly.SetValue(240);
    // Exactly 00:00 already belongs to the new day, and here to the new week as well. The 240
    // points set a minute earlier must be gone.
    At(Utc(2026, 12, 28, 0, 0));
    ASSERT_EQ(CountOf("NewDay"), 4);
    EXPECT_EQ(CountOf("NewWeek"), weeks + 1);
    EXPECT_FALSE(Save().CheckQuestReward("Milestone_Weekly", 100));
    EXPECT_EQ(Save().QuestPoint_Weekly.Value(), 0);
    EXPECT_EQ(Goal("Login_Daily"), 1);
}

// The authored quests must be goals something counts, and each milestone track's rewards must
// be paid at its own milestones, or the panel shows goals that can never be claimed.
TEST(ShippedQuests, CountRealGoalsAndPayAtTheirMilestones) {
    // Reads the tables from the source tree, not from a build copy. A missing or malformed file
    // makes the parser throw, which fails the test instead of letting it pass on empty data.
    const auto read = [](const char* name) {
        std::ifstream file(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "tables" / name);
        return nlohmann::json::parse(file);
    };
    const nlohmann::json quests = read("quest.json")["questList"];
    const nlohmann::json rewards = read("quest_reward.json")["rewardList"];
    const std::set<std::string> counted = {std::string(QuestName::Login_Daily),
                                           std::string(QuestName::Challenge_Main_Attend),
                                           std::string(QuestName::Challenge_Sub1_Attend),
                                           std::string(QuestName::Challenge_Sub2_Attend),
                                           std::string(QuestName::Challenge_Sub3_Attend),
                                           std::string(QuestName::Challenge_Sub4_Attend),
                                           std::string(QuestName::Stamina_Cost),
                                           std::string(QuestName::Scroll_Draw),
                                           std::string(QuestName::Pet_Draw),
                                           std::string(QuestName::Pet_Upgrade),
                                           std::string(QuestName::AD_Watch),
                                           std::string(QuestName::Talent_Draw)};
    int milestones = 0;
    for (const nlohmann::json& quest : quests) {
        const std::string id = quest["QuestID"];
        SCOPED_TRACE(id);
        const auto row = std::find_if(rewards.begin(), rewards.end(),
                                      [&](const nlohmann::json& r) { return r["QuestID"] == id; });
        ASSERT_NE(row, rewards.end());
        // A set, because a goal that pays several rewards can be listed once for each: 20, 20, 40
        // becomes {20, 40}. The comparison below works both ways, so it catches a milestone
        // without a reward and a reward without a milestone.
        std::set<int> paid;
        for (int goal : (*row)["goalList"]) {
            paid.insert(goal);
        }
        const std::vector<int> goals = quest["Milestones"];
        EXPECT_EQ(paid, std::set<int>(goals.begin(), goals.end()));
        // The two milestone tracks advance by quest points and not by an event, so they are exempt
        // from the checks on counted goals. Every other quest needs a counter and exactly one
        // milestone.
        if (id == QuestName::Milestone_Daily || id == QuestName::Milestone_Weekly) {
            ++milestones;
        } else {
            EXPECT_EQ(counted.count(id), 1u) << "no event counts this goal";
            EXPECT_EQ(goals.size(), 1u);
        }
    }
    // Without this a table that had lost one of its tracks would still pass, since the loop checks
    // only the quests it finds.
    EXPECT_EQ(milestones, 2);
}

}  // namespace
}  // namespace Quarn::QuarnQuest
