// Tests of the quest manager: goal counting per event, the day and week resets, and claims.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "economy/QuestManager.h"
#include "engine/core/LogCapture.h"
#include "framework/ads/AdManager.h"
#include "framework/online/OnlineSettings.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "lobby/DailyChallengeManager.h"
#include "tests/lobby/LobbyFixture.h"
#include "tests/support/EmptyPlayState.h"

namespace Quarn::QuarnQuest {
namespace {

using Main::GameMode;
using ItemList = QuestManager::ItemList;

// The ids repeat in threes, so Items(4) holds Pet_0, Pet_1, Pet_2 and Pet_0 again. A draw has to
// count entries and not distinct ids to reach the expected numbers.
ItemList Items(int count) {
    ItemList items;
    for (int i = 0; i < count; ++i) {
        items.push_back(std::make_shared<Common::QuarnItem>("Pet_" + std::to_string(i % 3),
                                                            Framework::Decimal(1)));
    }
    return items;
}

// The save cipher's IV, installed before the fixture's keeper takes its cipher (a base made
// first), so that a transferred record can be stored; restored after the test.
class WithSaveCipher {
protected:
    WithSaveCipher() : saved_(Network::OnlineSettings::Current()) {
        Network::OnlineSettings withCipher = saved_;
        withCipher.cipherIv = "abcdefghijklmnop";
        Network::OnlineSettings::Install(withCipher);
    }
    // Bases are destroyed in reverse order, so the old settings come back only after the lobby
    // fixture and its keeper are gone.
    ~WithSaveCipher() { Network::OnlineSettings::Install(saved_); }

private:
    Network::OnlineSettings saved_;
};

// The fixture gives the app root a small quest table and a matching reward table before any test
// calls Init. Numbers in the tests, such as 20 stamina or gems of 5, 10 and 15, come from these
// tables.
class QuestManagerTest : private WithSaveCipher, public Testing::LobbyFixture {
protected:
    QuestManagerTest() {
        auto quests = std::make_shared<Game::QuestConfig>();
        quests->questList = {{"Login_Daily", {1}, "Day"},
                             {"Stamina_Cost", {20}, "Day"},
                             {"AD_Watch_Weekly", {3}, "Week"},
                             {"Milestone_Daily", {20, 40, 60}, "Activity"},
                             {"Milestone_Weekly", {100, 120}, "Activity"}};
        Root().m_QuestConfig = quests;
        auto rewards = std::make_shared<Game::QuestRewardConfig>();
        auto row = [](std::string id) {
            QuestReward reward;
            reward.QuestID = std::move(id);
            return reward;
        };
        QuestReward login = row("Login_Daily");
        // Two rewards under the same goal are paid together by one claim: 10 quest points and 100
        // gold.
        login.AddReward(1, "QuestPoint", 10);
        login.AddReward(1, "Currency_Gold", 100);
        QuestReward stamina = row("Stamina_Cost");
        // The fraction is there for the truncation test, where 2.9 must pay 2 points and not 3.
        stamina.AddReward(20, "QuestPoint", 2.9f);
        QuestReward weeklyAd = row("AD_Watch_Weekly");
        weeklyAd.AddReward(3, "Currency_Gem", 7);
        QuestReward daily = row("Milestone_Daily");
        daily.AddReward(20, "Currency_Gem", 5);
        daily.AddReward(40, "Currency_Gem", 10);
        daily.AddReward(60, "Currency_Gem", 15);
        QuestReward weekly = row("Milestone_Weekly");
        // The points paid at 100 lift the weekly total to 120, which is the next goal of the same
        // track. The claim test uses this to show that a reward can unlock the goal after it.
        weekly.AddReward(100, "QuestPoint", 20);
        weekly.AddReward(100, "Currency_Gem", 1);
        weekly.AddReward(120, "Currency_Gem", 2);
        rewards->rewardList = {login, stamina, weeklyAd, daily, weekly};
        Root().m_QuestRewardConfig = rewards;
    }

    QuestManager& Manager() { return *QuestManager::Instance(); }
    int Goal(const std::string& key) { return Save().Quest_Goal.GetValueOrDefault(key, -1); }
    /// Init with the change log and bus recording cleared after it.
    void Start() {
        // Init comes first so that whatever it records is thrown away, and the logs hold only what
        // the test itself causes. Each call also adds another set of subscriptions, so a test that
        // counts events calls this once.
        Manager().Init(Root());
        changes.clear();
        events.clear();
    }
};

// --- Init ---------------------------------------------------------------------------------

TEST_F(QuestManagerTest, EveryInitSubscribesAgain) {
    Manager().Init(Root());
    Manager().Init(Root());
    for (const char* event :
         {"NewDay", "NewWeek", "EnhanceGold", "DrawCard", "DrawPet", "OnPetUpgraded"}) {
        EXPECT_EQ(Bus().HandlerCount(event), 2u) << event;
    }
    // One event with two subscriptions gives 2, which is why the other tests must not start the
    // manager twice.
    Bus().Dispatch("EnhanceGold");
    EXPECT_EQ(Goal("Talent_Draw"), 2) << "a second start counts every event twice";
}

// The login hands the manager its app root: with another play state in the locator (one with
// no quests, whose runs start nowhere) the manager still reads the app's quest and reward
// tables and counts the runs the app starts, not the other's.
TEST_F(QuestManagerTest, ItReadsTheTablesAndHearsTheRunsOfTheAppItIsStartedWith) {
    Start();
    Testing::EmptyPlayState decoy;
    EXPECT_EQ(Manager().GetNormalQuestTargetGoal("Stamina_Cost"), 20);
    EXPECT_EQ(Manager().GetAllMileStoneTargetGoal("Milestone_Daily"),
              (std::vector<int>{20, 40, 60}));
    EXPECT_EQ(Manager().GetAllQuestID().size(), 5u);
    EXPECT_EQ(Manager().GetAllQuestID({"Week"}), std::vector<std::string>{"AD_Watch_Weekly"});
    EXPECT_EQ(Manager().GetQuestReward("Weekly_Never").QuestID, "");
    EXPECT_EQ(Manager().GetQuestReward("AD_Watch_Weekly").QuestID, "AD_Watch_Weekly");
    EXPECT_EQ(Manager().GetCurrentQuestReward("AD_Watch_Weekly", 3),
              (QuestManager::RewardPairs{{"Currency_Gem", 7.0f}}));
    // The counter is set to exactly the target of 20, so reaching the goal is enough and it need
    // not be passed.
    Save().Quest_Goal.Set("Stamina_Cost", 20);
    EXPECT_TRUE(Manager().IsFullyCompleted("Stamina_Cost"));

    decoy.OnEnterGame.Invoke(GameMode::Sub1);
    EXPECT_EQ(Goal("Challenge_Sub1_Attend"), -1) << "another play state's run is not counted";
    Root().PlayGame(GameMode::Sub1, 1);
    EXPECT_EQ(Goal("Challenge_Sub1_Attend"), 1);
    // The run started through the app root must not be passed on to the play state in the locator
    // either.
    EXPECT_TRUE(decoy.started.empty());
}

// --- counting per event -------------------------------------------------------------------

TEST_F(QuestManagerTest, BusEventsAdvanceTheirGoals) {
    struct Case {
        const char* name;
        const char* event;
        Event::EventArgs args;
        const char* goal;
        int value;  // -1: no counter made
        const char* error;
    };
    // A draw takes its list from the third argument or, for a chest, from the second. A chest
    // event with two arguments but no list still makes a counter, at 0 and without an error, while
    // one with too few arguments logs an error and makes none.
    const Case cases[] = {
        {"gold enhancement", "EnhanceGold", {}, "Talent_Draw", 1, nullptr},
        {"chest list third",
         "DrawCard",
         {std::any(), std::any(), Items(3)},
         "Scroll_Draw",
         3,
         nullptr},
        {"chest list second", "DrawCard", {std::any(), Items(2)}, "Scroll_Draw", 2, nullptr},
        {"plain item list",
         "DrawCard",
         {std::any(), std::any(), std::vector<Common::QuarnItem>(4, {"Scroll_A", 1})},
         "Scroll_Draw",
         4,
         nullptr},
        {"no list", "DrawCard", {std::any(), 5}, "Scroll_Draw", 0, nullptr},
        {"one argument",
         "DrawCard",
         {Items(3)},
         "Scroll_Draw",
         -1,
         "Invalid arguments for OnDrawCard"},
        {"pet draw", "DrawPet", {std::any(), std::any(), Items(30)}, "Pet_Draw", 30, nullptr},
        {"pet draw short",
         "DrawPet",
         {std::any()},
         "Pet_Draw",
         -1,
         "Invalid arguments for OnDrawPet"},
        {"pet upgrade", "OnPetUpgraded", {std::string("Pet_1")}, "Pet_Upgrade", 1, nullptr},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one start, since another would double every count, so the counters and
        // recorded events are cleared for each case instead.
        Save().Quest_Goal.Clear();
        events.clear();
        Engine::LogCapture log;
        Event::EventArgs args = c.args;
        Bus().Dispatch(c.event, args);
        EXPECT_EQ(Goal(c.goal), c.value);
        // The red dot is refreshed once for every accepted event, even one that adds 0, and not at
        // all for a rejected one.
        EXPECT_EQ(CountOf("UpdateRedDot", "Quest"), c.value < 0 ? 0 : 1);
        if (c.error != nullptr) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error));
        } else {
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
        }
    }
}

TEST_F(QuestManagerTest, RepeatedEventsAccumulateExceptThePetUpgradeFlag) {
    Start();
    for (int i = 0; i < 3; ++i) {
        Bus().Dispatch("OnPetUpgraded", Event::EventArgs{std::string("Pet_1")});
        Bus().Dispatch("DrawPet", Event::EventArgs{std::any(), std::any(), Items(35)});
    }
    // The upgrade counter is a flag that stays at 1 after three upgrades, whereas the draws add
    // up: 3 times 35 is 105.
    EXPECT_EQ(Goal("Pet_Upgrade"), 1);
    EXPECT_EQ(Goal("Pet_Draw"), 105);
}

TEST_F(QuestManagerTest, RunStartsCountTheAttendanceOfChallengeModes) {
    struct Case {
        GameMode mode;
        const char* goal;  // nullptr: nothing counted
    };
    const Case cases[] = {{GameMode::Sub1, "Challenge_Sub1_Attend"},
                          {GameMode::Sub2, "Challenge_Sub2_Attend"},
                          {GameMode::Sub3, "Challenge_Sub3_Attend"},
                          {GameMode::Sub4, "Challenge_Sub4_Attend"},
                          {GameMode::Main, "Challenge_Main_Attend"},
                          {GameMode::Normal, nullptr},
                          {GameMode::C40, nullptr}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(Main::ToString(c.mode));
        Save().Quest_Goal.Clear();
        Root().PlayGame(c.mode, 1);
        if (c.goal != nullptr) {
            EXPECT_EQ(Goal(c.goal), 1);
            // The total number of counters is checked as well, so a run that also counted for
            // another mode would fail here.
            EXPECT_EQ(Save().Quest_Goal.Count(), 1);
        } else {
            EXPECT_EQ(Save().Quest_Goal.Count(), 0);
        }
    }
}

TEST_F(QuestManagerTest, ChallengeStartsAndSweepsCountThroughTheChallengeManager) {
    UseChallengeLevels(5, 5, 5, 5);
    Game::DailyChallengeManager::Instance()->Init(Root());
    Start();
    // A single ticket is enough for the whole test. The challenge start leaves it in place, the
    // first sweep spends it, and the second sweep is refused at 0.
    Save().Currency_ChallengeTicket_Sub2.Set(1, "Test");
    Bus().Dispatch("StartChallenge", Event::EventArgs{std::string("Sub2"), 2});
    EXPECT_EQ(Goal("Challenge_Sub2_Attend"), 1) << "counted once, by the run start";
    Bus().Dispatch("SweepChallenge", Event::EventArgs{std::string("Sub2"), 2});
    EXPECT_EQ(Goal("Challenge_Sub2_Attend"), 2);
    EXPECT_EQ(Save().Currency_ChallengeTicket_Sub2.Value(), 0);
    Bus().Dispatch("SweepChallenge", Event::EventArgs{std::string("Sub2"), 2});
    EXPECT_EQ(Goal("Challenge_Sub2_Attend"), 2)
        << "a sweep refused for lack of tickets pays nothing and counts for no quest";
    EXPECT_EQ(CountOf("Toast", "No tries left today"), 1);
    Bus().Dispatch("SweepChallenge", Event::EventArgs{5});
    EXPECT_EQ(Goal("Challenge_Sub2_Attend"), 2) << "a malformed sweep counts nothing";
}

TEST_F(QuestManagerTest, FinishedAdvertisementsCountAsWatched) {
    Start();
    Main::AdManager::Instance()->OnADFinished.Invoke();
    Main::AdManager::Instance()->OnADFinished.Invoke();
    EXPECT_EQ(Goal("AD_Watch"), 2);
}

TEST_F(QuestManagerTest, OnlyStaminaDecreasesCountAsCost) {
    Start();
    // Raising the stamina to 20 counts nothing, as the first step below expects a total of only 5.
    Save().CurrentStamina.Set(20, "Test");
    struct Step {
        const char* name;
        std::int64_t add;
        int total;
    };
    // The stamina goes 20, 15, 18, 18, 8 while the cost goes 5, 5, 5, 15. Gains do not reduce the
    // cost already counted. Setting the value to 0 afterwards drops it by 8, which makes 23.
    const Step steps[] = {
        {"run start", -5, 5}, {"gain", 3, 5}, {"no change", 0, 5}, {"second spend", -10, 15}};
    for (const Step& s : steps) {
        Save().CurrentStamina.Add(s.add, "Test");
        EXPECT_EQ(Goal("Stamina_Cost"), s.total) << s.name;
    }
    Save().CurrentStamina.Set(0, "Test");
    EXPECT_EQ(Goal("Stamina_Cost"), 23) << "a set that lowers the value counts its drop";
}

TEST_F(QuestManagerTest, StaminaKeepsCountingOnARecordThatReplacedTheFirst) {
    Start();
    // Keeps hold of the record in use before the transfer, so that the test can later spend
    // stamina on the old and the new one separately.
    Common::GameSave& first = Save();
    // A transfer names its account.
    first.UserID.SetValue(std::string("account-transferred"));
    ASSERT_TRUE(Keeper().LoadGameFromServer(Keeper().GetSaveString()));
    ASSERT_NE(&Save(), &first);
    World().Step(1.0f / 60.0f);

    // The two amounts differ so that the total tells which record was heard: 4 is the new one
    // alone, 7 the old one alone and 11 both.
    Save().CurrentStamina.Add(-4, "Test");
    first.CurrentStamina.Add(-7, "Test");
    EXPECT_EQ(Goal("Stamina_Cost"), 4);
}

// --- resets -------------------------------------------------------------------------------

TEST_F(QuestManagerTest, NewDayClearsTheDayAndAddsTheDailyGoals) {
    struct Case {
        const char* name;
        int towerBest;
        int mainAttend;  // -1: absent
    };
    // One start for both cases: every start subscribes again.
    Start();
    // A best score of 200 in Main counts as a finished tower, 199 does not. Only with the tower
    // finished does the new day add the Main attendance by itself, as that goal could not be
    // reached by playing.
    for (const Case& c : {Case{"tower open", 199, -1}, Case{"tower complete", 200, 1}}) {
        SCOPED_TRACE(c.name);
        changes.clear();
        Save().StageBestScore.Set("Main", c.towerBest);
        Save().Quest_Goal.Set("Scroll_Draw", 9);
        // A stale value of 3 shows the order of the reset: the counters are cleared and then the
        // login is added, giving 1. Adding without clearing would give 4.
        Save().Quest_Goal.Set("Login_Daily", 3);
        Save().SetQuestRewardReceived("Login_Daily", 1);
        Save().SetQuestRewardReceived("AD_Watch_Weekly", 3);
        Save().QuestPoint_Daily.SetValue(30);
        Save().QuestPoint_Weekly.SetValue(70);
        events.clear();
        Bus().Dispatch("NewDay");
        EXPECT_EQ(Goal("Login_Daily"), 1);
        EXPECT_EQ(Goal("Scroll_Draw"), -1);
        EXPECT_EQ(Goal("Challenge_Main_Attend"), c.mainAttend);
        EXPECT_EQ(Goal("Talent_Draw"), -1) << "no gold table: not complete";
        EXPECT_EQ(Save().QuestReward_Daily_Received.Count(), 0);
        EXPECT_TRUE(Save().CheckQuestReward("AD_Watch_Weekly", 3)) << "weekly marks stay";
        EXPECT_EQ(Save().QuestPoint_Daily.Value(), 0);
        EXPECT_EQ(Save().QuestPoint_Weekly.Value(), 70);
        EXPECT_EQ(CountOf("RefreshQuestUI"), 1);
        // Called directly, this adds the daily goals without clearing anything, so the login goes
        // from 1 to 2.
        Manager().AddDailyQuestGoal();
        EXPECT_EQ(Goal("Login_Daily"), 2) << "the lobby opening again the same day";
    }
}

TEST_F(QuestManagerTest, NewWeekClearsOnlyTheWeeklyMarksAndPoints) {
    Start();
    // This counter belongs to a weekly quest, yet the new week leaves it at 2. Counters are
    // cleared by the new day alone, and the new week touches only marks and points.
    Save().Quest_Goal.Set("AD_Watch_Weekly", 2);
    Save().SetQuestRewardReceived("AD_Watch_Weekly", 3);
    Save().SetQuestRewardReceived("Login_Daily", 1);
    Save().QuestPoint_Daily.SetValue(30);
    Save().QuestPoint_Weekly.SetValue(70);
    Bus().Dispatch("NewWeek");
    EXPECT_FALSE(Save().CheckQuestReward("AD_Watch_Weekly", 3));
    EXPECT_TRUE(Save().CheckQuestReward("Login_Daily", 1));
    EXPECT_EQ(Save().QuestPoint_Weekly.Value(), 0);
    EXPECT_EQ(Save().QuestPoint_Daily.Value(), 30);
    EXPECT_EQ(Goal("AD_Watch_Weekly"), 2) << "counters are daily only";
    EXPECT_EQ(CountOf("RefreshQuestUI"), 1);
}

TEST_F(QuestManagerTest, GoldEnhancementIsCompleteWhenEveryRowIsAtItsMaximum) {
    Game::EnhanceGoldConfig table;
    table.enhanceDatas.resize(2);
    table.enhanceDatas[0].maxLevel = 3;
    table.enhanceDatas[1].maxLevel = 2;
    const Game::EnhanceGoldConfig empty;
    struct Case {
        const char* name;
        const Game::EnhanceGoldConfig* table;
        int first, second;
        bool complete;
    };
    // Levels 3 and 2 meet the two maxima, and 3 and 1 fall one short. An empty table is complete
    // because no row is below its maximum, while a missing table is never complete, even at level
    // 9.
    const Case cases[] = {{"no table", nullptr, 9, 9, false},
                          {"all at maximum", &table, 3, 2, true},
                          {"one below", &table, 3, 1, false},
                          {"empty table", &empty, 0, 0, true}};
    for (const Case& c : cases) {
        Save().EnhanceGold.Set("Attack", c.first);
        Save().EnhanceGold.Set("Health", c.second);
        EXPECT_EQ(QuestManager::IsGoldEnhanceComplete(Save(), c.table), c.complete) << c.name;
    }
}

// --- claims -------------------------------------------------------------------------------

TEST_F(QuestManagerTest, ClaimingAGoalPaysPointsAndItemsOnce) {
    Start();
    // Gold is compared with its value before the claim, so the test does not depend on what a new
    // save holds.
    const std::int64_t gold = Save().Currency_Gold.Value();
    EXPECT_EQ(Manager().GetQuestState("Login_Daily", 1), "NotFinished");
    // One step of progress meets the goal of 1 and moves the state from NotFinished to CanReceive.
    // Only the claim moves it on to HasReceived.
    Manager().AddCurrentQuestGoal("Login_Daily", 1);
    EXPECT_EQ(Manager().GetQuestState("Login_Daily", 1), "CanReceive");
    Manager().TakeReward("Login_Daily", 1);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 100);
    EXPECT_EQ(Save().QuestPoint_Daily.Value(), 10);
    EXPECT_EQ(Save().QuestPoint_Weekly.Value(), 10);
    EXPECT_EQ(Manager().GetQuestState("Login_Daily", 1), "HasReceived");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().reason, "Quest");

    // The second claim is refused with a logged error and pays nothing: gold and points stay as
    // the first claim left them.
    Engine::LogCapture log;
    Manager().TakeReward("Login_Daily", 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "quest Login_Daily is not CanReceive State"));
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 100);
    EXPECT_EQ(Save().QuestPoint_Daily.Value(), 10);
}

TEST_F(QuestManagerTest, QuestPointsAreTruncatedAndPayNoItems) {
    Start();
    // Progress of 25 is past the goal of 20. The reward is still claimed under the goal's own
    // number, which is also the number its mark is stored with.
    Manager().AddCurrentQuestGoal("Stamina_Cost", 25);
    Manager().TakeReward("Stamina_Cost", 20);
    EXPECT_EQ(Save().QuestPoint_Daily.Value(), 2);
    EXPECT_EQ(Save().QuestPoint_Weekly.Value(), 2);
    EXPECT_TRUE(changes.empty()) << "a points-only claim grants no item";
    EXPECT_TRUE(Save().CheckQuestReward("Stamina_Cost", 20));
}

TEST_F(QuestManagerTest, AMilestoneTrackClaimsEveryReachedGoalInOrder) {
    Start();
    struct Case {
        const char* name;
        const char* track;
        int points;
        std::vector<int> goals;
        std::vector<int> claimed;
        std::int64_t gems;
    };
    // The cases share one save and must run in this order. 45 points pay 5 + 10 = 15 gems. At 60
    // the first two goals are already marked, so only 15 more are paid, giving 30. The weekly
    // track then adds 1 + 2 for a total of 33.
    const Case cases[] = {
        {"45 daily points", "Milestone_Daily", 45, {20, 40, 60}, {20, 40}, 15},
        {"60 later", "Milestone_Daily", 60, {20, 40, 60}, {20, 40, 60}, 30},
        {"points of an earlier goal count", "Milestone_Weekly", 100, {100, 120}, {100, 120}, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.track) == "Milestone_Daily") {
            Save().QuestPoint_Daily.SetValue(c.points);
        } else {
            Save().QuestPoint_Weekly.SetValue(c.points);
        }
        events.clear();
        // Goals are taken in list order and the points are read again for each. With 100 weekly
        // points, claiming 100 pays 20 more, and only then is 120 within reach.
        Manager().TakeReward(c.track, c.goals);
        for (int goal : c.goals) {
            const bool expected =
                std::find(c.claimed.begin(), c.claimed.end(), goal) != c.claimed.end();
            EXPECT_EQ(Save().CheckQuestReward(c.track, goal), expected) << goal;
        }
        EXPECT_EQ(Save().Currency_Gem.Value(), c.gems);
        // The red dot is refreshed once for the whole list, not once for each goal claimed.
        EXPECT_EQ(CountOf("UpdateRedDot", "Quest"), 1);
    }
    // A mark is stored as one key made of the quest id, an underscore and the goal, so each
    // milestone of a track has its own.
    EXPECT_TRUE(Save().QuestReward_Weekly_Received.ContainsKey("Milestone_Weekly_100"));
    EXPECT_EQ(Save().QuestPoint_Weekly.Value(), 120);
}

TEST_F(QuestManagerTest, UnknownQuestIdsGiveEmptyAnswers) {
    Start();
    Engine::LogCapture log;
    // An unknown id is answered with an empty reward and a logged error, so a caller can go
    // through the result without a separate check.
    EXPECT_TRUE(Manager().GetQuestReward("Nope").goalList.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "reward list no quest ID Nope"));
    EXPECT_TRUE(Manager().GetCurrentQuestReward("Nope", 1).empty());
    EXPECT_EQ(Manager().GetNormalQuestTargetGoal("Nope"), 0);
    EXPECT_TRUE(Manager().GetAllMileStoneTargetGoal("Nope").empty());
    EXPECT_FALSE(Manager().IsFullyCompleted("Nope"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no quest Nope"));
    // Known ids are asked again after the failed lookups to show that those left the tables as
    // they were.
    EXPECT_EQ(Manager().GetNormalQuestTargetGoal("Stamina_Cost"), 20);
    EXPECT_EQ(Manager().GetAllMileStoneTargetGoal("Milestone_Daily"),
              (std::vector<int>{20, 40, 60}));
    EXPECT_EQ(Manager().GetAllQuestID({"Week"}), (std::vector<std::string>{"AD_Watch_Weekly"}));
}

}  // namespace
}  // namespace Quarn::QuarnQuest
