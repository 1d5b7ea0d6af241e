// Chapter quests: judged at the end of a run of their chapter (in row order, so the chapter's
// last quest can follow the others in the same run), then claimed once in the lobby's panel.
#include <gtest/gtest.h>

#include "economy/ChapterQuestConfigs.h"
#include "economy/chapterquest/ChapterQuestEntry.h"
#include "economy/chapterquest/ChapterQuestManager.h"
#include "economy/chapterquest/ChapterQuestPanel.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/widgets/Button.h"
#include "framework/playstate/PlayState.h"
#include "lobby/reddot/RedDotManager.h"
#include "run/GameManager.h"
#include "run/world/WorldGenerator.h"
#include "tests/economy/progression/ProgressionFixture.h"
#include "tests/support/EmptyPlayState.h"

namespace Quarn::Testing {
namespace {

using Game::ChapterQuestData;
using Game::ChapterQuestManager;
// A quest with no entry in the save reads as open, so 0 marks a claimed quest and is not what a
// missing entry gives.
constexpr int kOpen = 1;
constexpr int kClaimable = 2;
constexpr int kClaimed = 0;

// Runs the quest judge in two ways: on hand-made rows through Judge, or through a real run that
// ends with the GameOver event. Either way the outcome is read back from the save by quest id.
// Judge adds its component to the active scene, so Enter has to come first.
class ChapterQuestTest : public ProgressionFixture {
public:
    // Public because a TEST_F body is a derived class, and C++ does not let it form a pointer to a
    // protected member through the base's name.
    void OnStarted(Event::EventArgs&) { runStarted = true; }
    bool runStarted = false;

protected:
    ChapterQuestManager& Judge(const std::vector<ChapterQuestData>& rows) {
        auto& judge = World()
                          .GetSceneManager()
                          .ActiveScene()
                          .CreateObject("Judge")
                          .AddComponent<ChapterQuestManager>();
        // Build is where the conditions are parsed and a bad one is logged. Assigning its result
        // makes the given rows the ones judged.
        judge.quests = ChapterQuestManager::Build(rows);
        return judge;
    }
    // The id is made of the chapter and the conditions alone, so the reward is no part of it: two
    // rows with the same chapter and conditions would share one state.
    static int State(const ChapterQuestData& row) {
        return ChapterQuestManager::GetQuestState(
            ChapterQuestManager::GetChapterQuestId(row.mode, row.conditions));
    }
};

TEST_F(ChapterQuestTest, ARunCompletesTheOpenQuestsOfItsChapterWhoseConditionsAllHold) {
    Enter();
    // At level 50 with the talent at 4, only the first row holds. The second meets its level but
    // lacks one talent level, the third needs ten more levels, the fourth has no readable number,
    // and C40 merely begins with the name of the chapter played.
    const std::vector<ChapterQuestData> rows = {
        {"C4", {"PassLevel_50"}, "Currency_Gem", 10},
        {"C4", {"PassLevel_30", "ArrowTalent_5"}, "Currency_Gem", 20},
        {"C4", {"PassLevel_60"}, "Currency_Gem", 30},
        {"C4", {"PassLevel_x"}, "Currency_Gem", 40},
        {"C40", {"PassLevel_1"}, "Currency_Gem", 50},
    };
    // Capturing has to start before Judge, since the unreadable condition is reported while the
    // rows are built.
    Engine::LogCapture log;
    ChapterQuestManager& judge = Judge(rows);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "condition 'PassLevel_x'"));
    EXPECT_EQ(ChapterQuestManager::GetChapterQuestId("C4", {"PassLevel_30", "ArrowTalent_5"}),
              "C4#PassLevel_30,ArrowTalent_5");

    Save().Talents.Set("Talent_Arrow", 4);
    judge.OnGameFinish("C4", 50);
    const std::vector<int> first = {State(rows[0]), State(rows[1]), State(rows[2]), State(rows[3]),
                                    State(rows[4])};
    EXPECT_EQ(first, (std::vector<int>{kClaimable, kOpen, kOpen, kOpen, kOpen}));
    EXPECT_TRUE(Save().ChapterQuest_State.ContainsKey("C4#PassLevel_60")) << "written as open";
    // State alone could not tell this, because an unwritten quest and a written open one both read
    // as kOpen.
    EXPECT_FALSE(Save().ChapterQuest_State.ContainsKey("C40#PassLevel_1")) << "another chapter";

    // The talent raised afterwards: the next run of the chapter completes it, whatever level.
    Save().Talents.Set("Talent_Arrow", 5);
    // Level 30 is exactly the goal of the second row, so reaching the number is enough.
    judge.OnGameFinish("C4", 30);
    EXPECT_EQ(State(rows[1]), kClaimable);
    EXPECT_EQ(State(rows[3]), kOpen) << "a goal that cannot be read is never met";
}

TEST_F(ChapterQuestTest, TheLastQuestOfAChapterFollowsTheOthersInTheSameRun) {
    Enter();
    const std::vector<ChapterQuestData> rows = {
        {"Hard", {"PassLevel_5"}, "Currency_Gem", 10},
        {"Hard", {"PassLevel_8"}, "Currency_Gem", 20},
        {"Hard", {"FinishAll"}, "Currency_FlagStone", 3},
    };
    ChapterQuestManager& judge = Judge(rows);
    // One quest is already claimed before the runs, which checks that FinishAll counts claimed
    // quests as well as claimable ones.
    ChapterQuestManager::SetChapterQuestState(
        ChapterQuestManager::GetChapterQuestId("Hard", {"PassLevel_5"}), kClaimed);
    // Level 7 falls short of PassLevel_8, which keeps FinishAll open. At level 8 that row turns
    // claimable first, and FinishAll, judged after it, finds both others done.
    judge.OnGameFinish("Hard", 7);
    EXPECT_EQ(State(rows[2]), kOpen) << "one quest is still open";
    judge.OnGameFinish("Hard", 8);
    EXPECT_EQ(State(rows[1]), kClaimable);
    EXPECT_EQ(State(rows[2]), kClaimable);
}

TEST_F(ChapterQuestTest, TheEndOfARealRunJudgesAndTheLobbyPanelClaimsOnce) {
    // The talent level is for the second Normal quest, which asks for ArrowTalent_1 besides its
    // level.
    Enter([](Common::GameSave& save) { save.Talents.Set("Talent_Arrow", 1); });
    ASSERT_EQ(QuarnQuest::ChapterQuestConfigs::Rows().size(), 9u) << "three per story chapter";

    Event::SubscriptionList heard;
    // Subscribed before PlayGame so that the start event cannot be missed. The cast makes the
    // object's type match the class of the member pointer.
    heard.Add(Bus::Subscribe<Bus::GameStart>(static_cast<ChapterQuestTest*>(this),
                                             &ChapterQuestTest::OnStarted));
    Main::MainManager::Instance()->PlayGame(Main::GameMode::Normal, 1);
    ASSERT_TRUE(RunUntilScene("PrototypeScene"));
    ASSERT_TRUE(driver->RunUntil([this] { return runStarted; }, 200));
    ASSERT_NE(Find<ChapterQuestManager>(), nullptr) << "the run scene judges its chapter";
    // The level is set only after the run has started, in place of playing ten levels. Ten passed
    // levels cover the goal of 5 and just reach the goal of 10, and FinishAll follows from those
    // two.
    Game::GameManager::Instance()->GetWorldGenerator()->curLevel = 11;
    Bus::Send<Bus::GameOver>(false);  // a loss at level 11 passes 10
    driver->RunFrames(2);
    EXPECT_EQ(ChapterQuestManager::GetQuestState("Normal#PassLevel_5"), kClaimable);
    EXPECT_EQ(ChapterQuestManager::GetQuestState("Normal#PassLevel_10,ArrowTalent_1"), kClaimable);
    EXPECT_EQ(ChapterQuestManager::GetQuestState("Normal#FinishAll"), kClaimable);
    EXPECT_FALSE(Save().ChapterQuest_State.ContainsKey("Hard#PassLevel_5"));

    World().GetSceneManager().LoadScene("Lobby");
    ASSERT_TRUE(RunUntilScene("Lobby"));
    driver->RunFrames(10);
    auto& panel = OpenBy<UI::ChapterQuestPanel>("BattleButton", "ChapterQuestButton");
    // A chapter played to its last level makes the next one the chosen chapter.
    EXPECT_EQ(panel.chapterTitle->GetText(), "2. Ashen Ridge");
    EXPECT_TRUE(panel.entryRoot->GetComponentsInChildren<UI::ChapterQuestEntry>(false)
                    .front()
                    ->takeRewardBtn->ActiveSelf() == false)
        << "nothing of that chapter is done";
    panel.previousChapterButton->Click();
    driver->RunFrames(2);
    EXPECT_EQ(panel.chapterTitle->GetText(), "1. Green Valley");
    EXPECT_FALSE(panel.previousChapterButton->Interactable()) << "the first chapter";
    EXPECT_TRUE(panel.nextChapterButton->Interactable());
    auto entries = panel.entryRoot->GetComponentsInChildren<UI::ChapterQuestEntry>(false);
    ASSERT_EQ(entries.size(), 3u);
    UI::ChapterQuestEntry* first = nullptr;
    // Searched by id so that the test does not depend on the row order; with no match the pointer
    // stays null and the assertion below stops the test.
    for (UI::ChapterQuestEntry* entry : entries) {
        first = entry->questID == "Normal#PassLevel_5" ? entry : first;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title->GetText(), "Reach level 5 in Green Valley");
    EXPECT_TRUE(first->takeRewardBtn->ActiveSelf());
    // Read just before the claim, so the difference is this reward alone: 50 after two presses,
    // where a second payout would make it 100.
    const std::int64_t gems = Save().Currency_Gem.Value();
    first->OnClickTakeReward();
    first->OnClickTakeReward();  // the same press again before the rows are rebuilt
    driver->RunFrames(3);
    EXPECT_EQ(Save().Currency_Gem.Value(), gems + 50);
    EXPECT_EQ(ChapterQuestManager::GetQuestState("Normal#PassLevel_5"), kClaimed);
    // Fetched again because the claim rebuilds the rows, so the earlier entry pointers must not be
    // used any more.
    entries = panel.entryRoot->GetComponentsInChildren<UI::ChapterQuestEntry>(false);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.back()->questID, "Normal#PassLevel_5") << "claimed ones come last";
    EXPECT_TRUE(entries.back()->completedMask->ActiveSelf());
    EXPECT_FALSE(entries.back()->takeRewardBtn->ActiveSelf());
    EXPECT_NE(DialogTitled("Quest Rewards"), nullptr);

    panel.nextChapterButton->Click();
    driver->RunFrames(2);
    EXPECT_EQ(panel.chapterTitle->GetText(), "2. Ashen Ridge");
    // Second step forward from the first of three chapters, so no next one is left.
    panel.nextChapterButton->Click();
    driver->RunFrames(2);
    EXPECT_FALSE(panel.nextChapterButton->Interactable()) << "the last chapter";
}

TEST_F(ChapterQuestTest, TheChapterArrowsBadgesJudgeTheChapterThePanelShows) {
    Enter([](Common::GameSave& save) {
        save.ChapterQuest_State.Set("Normal#PassLevel_5", kClaimable);  // the first chapter's
    });
    auto& panel = OpenBy<UI::ChapterQuestPanel>("BattleButton", "ChapterQuestButton");
    RedDot::RedDotManager& badges = *RedDot::RedDotManager::Instance();
    driver->RunFrames(2);
    EXPECT_EQ(panel.chapterTitle->GetText(), "1. Green Valley");
    // The left badge looks only at chapters before the one shown, so the claimable quest of the
    // shown chapter itself does not light it.
    EXPECT_FALSE(badges.GetNodeState("Battle.ChapterQuestLeft")) << "nothing before the first";

    panel.nextChapterButton->Click();
    driver->RunFrames(2);
    ASSERT_EQ(panel.chapterTitle->GetText(), "2. Ashen Ridge");
    // The arrow must move this stored mode along with the title, since the badges take the shown
    // chapter from it.
    EXPECT_EQ(Main::PlayState::Instance()->CurChapterQuestMode, Main::GameMode::Hard);
    EXPECT_TRUE(badges.GetNodeState("Battle.ChapterQuestLeft"))
        << "the shown chapter has a claimable one before it";
    EXPECT_FALSE(badges.GetNodeState("Battle.ChapterQuestRight"));
}

// The template hands the panel the app root, which keeps the chapter shown where the badges
// read it: another play state in the locator keeps its own chapter untouched.
TEST_F(ChapterQuestTest, ThePanelKeepsItsChapterOnTheAppRootItsTemplateHandsIn) {
    Enter([](Common::GameSave& save) {
        save.ChapterQuest_State.Set("Normal#PassLevel_5", kClaimable);
    });
    // Created after the lobby is up but before the panel opens, so a panel that took its play
    // state from the locator would change this one.
    Testing::EmptyPlayState decoy;
    auto& panel = OpenBy<UI::ChapterQuestPanel>("BattleButton", "ChapterQuestButton");
    EXPECT_EQ(panel.app, Main::MainManager::Instance());
    panel.nextChapterButton->Click();
    driver->RunFrames(2);
    ASSERT_EQ(panel.chapterTitle->GetText(), "2. Ashen Ridge");
    EXPECT_EQ(Main::MainManager::Instance()->CurChapterQuestMode, Main::GameMode::Hard);
    // Still at the first chapter while the app root has moved to Hard, so the arrow wrote to the
    // app root alone.
    EXPECT_EQ(decoy.CurChapterQuestMode, Main::GameMode::Normal);
    EXPECT_TRUE(RedDot::RedDotManager::Instance()->GetNodeState("Battle.ChapterQuestLeft"))
        << "the badges judge the chapter the panel shows";
}

}  // namespace
}  // namespace Quarn::Testing
