// The quest panel as the lobby's hub opens it: the day's login quest claimed for its points and
// gold, the daily track's first milestone claimed with the receive-all button, and a go button
// that leads to its page.
#include <gtest/gtest.h>

#include <string>

#include "economy/QuestManager.h"
#include "economy/questpanel/MilestoneRewardUIItem.h"
#include "economy/questpanel/QuestPanel.h"
#include "economy/questpanel/QuestUIEntry.h"
#include "framework/tables/QuestRewardConfig.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/unlock/UnlockSys.h"
#include "tests/lobby/LobbySceneFixture.h"

namespace Quarn::Testing {
namespace {

// Opens the quest panel in a headless lobby and checks what claims and go buttons do to the save
// and to the widgets. Enter must come first: it prepares the save, starts the quest manager and
// presses through to the panel, and Entry then searches the open panel for a row by quest id. The
// tests call the click handlers directly, run a few frames, and compare balances, points and
// claimed marks with the buttons shown.
class QuestPanelTest : public LobbySceneFixture {
protected:
    void SetUp() override {
        LobbySceneFixture::SetUp();
        // Set before a test body enters the lobby, so the quests, goals and amounts expected below
        // are those of the project's own data folder.
        dataFolder = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
    }
    void TearDown() override {
        // The page index belongs to the class and not to a scene object, so without this reset the
        // page one test chose could carry over into the next.
        Lobby::UIMainControl::ResetCurrentIdx();
        LobbySceneFixture::TearDown();
    }
    void Enter() {
        EnterLobby([](Common::GameSave& save) {
            // Pet is included in the range; an enumerator added after it would not be unlocked
            // here.
            for (int value = 0; value <= static_cast<int>(Lobby::UnlockSys::Pet); ++value) {
                save.SystemLock.Set(
                    std::string(Lobby::ToString(static_cast<Lobby::UnlockSys>(value))), 1);
            }
            // Runs after the unlocks in the same callback, so the quest manager starts on a save
            // whose systems are already open.
            QuarnQuest::QuestManager::Instance()->Init(*Main::MainManager::Instance());
        });
        driver->RunFrames(30);
        Press("BattleButton");
        Press("QuestButton");
        driver->RunFrames(30);
    }
    // Gives null when no shown row has the id, so callers assert on the result before using it.
    // The panel itself must already exist, as it is used unchecked.
    UI::QuestUIEntry* Entry(const std::string& id) {
        for (UI::QuestUIEntry* entry :
             Find<UI::QuestPanel>()->entryRoot->GetComponentsInChildren<UI::QuestUIEntry>(false)) {
            if (entry->questID == id) {
                return entry;
            }
        }
        return nullptr;
    }
};

TEST_F(QuestPanelTest, TheLoginQuestAndTheFirstDailyMilestonePayOnce) {
    Enter();
    auto* panel = Find<UI::QuestPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsOpen());
    UI::QuestUIEntry* login = Entry("Login_Daily");
    ASSERT_NE(login, nullptr) << "the lobby entry counted the day's login";
    EXPECT_TRUE(login->canReceiveBtn->ActiveInHierarchy());
    EXPECT_EQ(login->questName->GetText(), "Log in");
    EXPECT_EQ(login->progressLabel->GetText(), "1/1");
    EXPECT_EQ(Find<UI::QuestPanel>()
                  ->entryRoot->GetComponentsInChildren<UI::QuestUIEntry>(false)
                  .front()
                  ->questID,
              "Login_Daily")
        << "claimable quests come first";

    // Gold is compared with this earlier balance, while the points are compared as plain totals
    // because both tracks start at 0.
    const std::int64_t gold = Save().Currency_Gold.Value();
    login->OnClick();
    driver->RunFrames(3);
    // One claim adds its 20 points to the daily and the weekly track alike.
    EXPECT_EQ(Save().QuestPoint_Daily.Value(), 20);
    EXPECT_EQ(Save().QuestPoint_Weekly.Value(), 20);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 500);
    // The row is looked up afresh because a claim may rebuild the list, which would leave the
    // earlier pointer stale.
    login = Entry("Login_Daily");
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->hasReceivedBtn->ActiveInHierarchy());
    login->OnClick();  // the claim again: refused
    driver->RunFrames(3);
    EXPECT_EQ(Save().QuestPoint_Daily.Value(), 20);

    UI::MilestoneQuestUI& daily = *panel->milestoneDaily;
    // The 20 points just reach the first goal, which is what makes the receive-all button
    // pressable.
    EXPECT_EQ(daily.mileStonePoint->GetText(), "20");
    ASSERT_TRUE(daily.receiveAllBtn->Interactable());
    daily.OnClickReceive();
    driver->RunFrames(3);
    // 500 came from the login quest and 1000 from the milestone at 20.
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 500 + 1000);
    ASSERT_FALSE(panel->milestoneDaily->Marks().empty());
    EXPECT_TRUE(panel->milestoneDaily->Marks().front()->ActiveInHierarchy());
    // With 20 claimed, the next goal is 40 and the track still holds 20 points, so nothing is left
    // to receive.
    EXPECT_FALSE(panel->milestoneDaily->receiveAllBtn->Interactable());
}

TEST_F(QuestPanelTest, AMilestoneGrantThatIsRefusedLeavesTheTrackClaimableAndUnpaid) {
    Enter();
    auto* panel = Find<UI::QuestPanel>();
    ASSERT_NE(panel, nullptr);
    UI::MilestoneQuestUI& daily = *panel->milestoneDaily;
    ASSERT_EQ(daily.RewardItems().size(), daily.MilestoneGoals().size())
        << "one reward on the bar per goal";
    Save().QuestPoint_Daily.SetValue(45);  // the goals 20 and 40 are reached
    Save().QuestPoint_Weekly.SetValue(45);
    // A damaged amount on the second reached goal: too large for its currency.
    Main::MainManager& root = *Main::MainManager::Instance();
    // The shipped table is kept and a copy is damaged, so the same table can be put back later
    // with its amounts intact.
    const auto shipped = root.m_QuestRewardConfig;
    auto damaged = std::make_shared<Game::QuestRewardConfig>();
    damaged->rewardList = shipped->rewardList;
    for (QuarnQuest::QuestReward& row : damaged->rewardList) {
        if (row.QuestID == "Milestone_Daily") {
            // Goals and amounts are matched by index; this pins index 1 to the goal 40 before its
            // amount is changed.
            ASSERT_EQ(row.goalList.at(1), 40);
            // A 64-bit signed balance ends near 9.2e18, so 1e20 cannot be held.
            row.rewardAmountList.at(1) = 1e20f;
        }
    }
    root.m_QuestRewardConfig = damaged;
    const std::int64_t gold = Save().Currency_Gold.Value();
    const std::int64_t gems = Save().Currency_Gem.Value();
    // Points and table were changed behind the panel's back, so it has to be built again to show
    // two reachable goals.
    panel->InitQuest();
    driver->RunFrames(1);
    ASSERT_NE(daily.RewardItems().front().Get(), nullptr);
    daily.RewardItems().front()->OnClick();  // a reward's press claims the whole track
    driver->RunFrames(3);
    // The goal at 20 is valid by itself and would pay 1000 gold, yet it must stay unpaid too: the
    // reached goals are granted together or not at all.
    EXPECT_EQ(Save().Currency_Gold.Value(), gold) << "nothing of the track is paid";
    EXPECT_EQ(Save().Currency_Gem.Value(), gems);
    EXPECT_FALSE(Save().CheckQuestReward("Milestone_Daily", 20)) << "nothing is marked claimed";
    EXPECT_FALSE(Save().CheckQuestReward("Milestone_Daily", 40));
    EXPECT_EQ(Save().QuestPoint_Daily.Value(), 45);
    EXPECT_TRUE(daily.receiveAllBtn->Interactable()) << "still claimable";

    root.m_QuestRewardConfig = shipped;  // mended: the claim pays once
    // The panel is not built again after the table is restored, so this claim relies on the
    // amounts being read when it is made.
    daily.OnClickReceive();
    driver->RunFrames(3);
    // The goal at 20 pays the 1000 gold and the goal at 40 the 10 gems, both from this single
    // press.
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 1000);
    EXPECT_EQ(Save().Currency_Gem.Value(), gems + 10);
    EXPECT_TRUE(Save().CheckQuestReward("Milestone_Daily", 40));
    EXPECT_FALSE(daily.receiveAllBtn->Interactable());
}

TEST_F(QuestPanelTest, AGoButtonLeadsToItsPage) {
    Enter();
    UI::QuestUIEntry* challenge = Entry("Challenge_Sub1_Attend");
    ASSERT_NE(challenge, nullptr);
    EXPECT_TRUE(challenge->notYetBtn->ActiveInHierarchy());
    challenge->OnClickGo();
    driver->RunFrames(30);
    EXPECT_TRUE(Object("ChallengePage")->ActiveInHierarchy());
    EXPECT_FALSE(Find<UI::QuestPanel>()->IsOpen()) << "the panel makes way for the page";

    // A quest without a page: its go button only closes the panel.
    Press("BattleButton");
    Press("QuestButton");
    driver->RunFrames(30);
    ASSERT_TRUE(Find<UI::QuestPanel>()->IsOpen());
    UI::QuestUIEntry* login = Entry("Login_Daily");
    ASSERT_NE(login, nullptr);
    // Calling the handler directly makes the row's claimable state irrelevant to the check.
    login->OnClickGo();
    driver->RunFrames(30);
    EXPECT_FALSE(Find<UI::QuestPanel>()->IsOpen());
    EXPECT_TRUE(Object("BattlePage")->ActiveInHierarchy());
}

}  // namespace
}  // namespace Quarn::Testing
