// The challenge page and panel as the lobby scene builds them: cards, level range, the tower's
// cleared levels, sweeps, advertisement refills and the start of a daily challenge run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "economy/QuestManager.h"
#include "engine/core/LogCapture.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "lobby/DailyChallengeManager.h"
#include "lobby/challenge/ChallengeItem.h"
#include "lobby/challenge/ChallengePanel.h"
#include "lobby/challenge/UIChallenge.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/unlock/UnlockSys.h"
#include "run/GameManager.h"
#include "tests/lobby/LobbySceneFixture.h"
#include "tests/support/EmptyPlayState.h"

namespace Quarn::Testing {
namespace {

using BuyButton::ButtonColor;
using BuyButton::UIBuyButton;

// Plays the challenge page in the built lobby scene. Enter prepares the save and the managers,
// Open presses a card and returns its panel, and the small helpers read or click the panel's
// buttons. The sums in the tests rest on two tickets a day for each daily challenge.
class ChallengePageTest : public LobbySceneFixture {
protected:
    void SetUp() override {
        LobbySceneFixture::SetUp();
        dataFolder = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
        listened.push_back("StartChallenge");
        listened.push_back("UpdateChallengeInfo");
    }
    void TearDown() override {
        // The page index is static and would carry over into the next test, for example after the
        // one that presses ChallengeButton.
        Lobby::UIMainControl::ResetCurrentIdx();
        LobbySceneFixture::TearDown();
    }

    /// The lobby with every system announced, after the login's daily services and a new day.
    void Enter(const std::function<void(Common::GameSave&)>& prepare = {}) {
        // The order inside matters. Systems are unlocked and the managers initialised before
        // NewDay is sent, and the test's own values come last, so that nothing the new day sets,
        // such as fresh tickets, can overwrite them.
        EnterLobby([&](Common::GameSave& save) {
            // Runs over the enum by number, from 0 up to Pet. That holds as long as the values
            // have no gaps and Pet is the last one; a system added after it would not be unlocked
            // here.
            for (int value = 0; value <= static_cast<int>(Lobby::UnlockSys::Pet); ++value) {
                save.SystemLock.Set(
                    std::string(Lobby::ToString(static_cast<Lobby::UnlockSys>(value))), 1);
            }
            Game::DailyChallengeManager::Instance()->Init(*Main::MainManager::Instance());
            QuarnQuest::QuestManager::Instance()->Init(*Main::MainManager::Instance());
            Bus::Send<Bus::NewDay>();
            // The default argument is an empty std::function, and calling that would throw.
            if (prepare) {
                prepare(save);
            }
        });
        CloseDialogs();
    }
    /// Closes what the lobby's start-up showed.
    void CloseDialogs() { driver->RunFrames(30); }

    // The result is dereferenced unchecked, so the id has to be one of the page's cards, such as
    // "Main" or "Sub1".
    Lobby::ChallengeItem& Card(const std::string& id) {
        return *Object("Card" + id)->GetComponent<Lobby::ChallengeItem>();
    }
    UI::ChallengePanel& Panel() { return *Find<UI::ChallengePanel>(); }
    /// Presses a card and waits for its panel.
    UI::ChallengePanel& Open(const std::string& id) {
        Press("Card" + id);
        driver->RunFrames(20);
        UI::ChallengePanel* panel = Find<UI::ChallengePanel>();
        EXPECT_NE(panel, nullptr);
        // The null check comes first in the condition, so a missing panel is reported without
        // IsOpen being called on it.
        EXPECT_TRUE(panel != nullptr && panel->IsOpen());
        return *panel;
    }
    // A button counts as shown only if its parents are active too. A reference that is not set
    // counts as hidden.
    static bool Shown(const Engine::Ref<UIBuyButton>& button) {
        return button.Get() != nullptr && button->GetSceneObject().ActiveInHierarchy();
    }
    // A button that has not been set up yet reads as an empty label. Color has no such check, so
    // it is only for buttons which already have their setting.
    static std::string Label(const Engine::Ref<UIBuyButton>& button) {
        return button->buyButtonSetting ? button->buyButtonSetting->buttonText : "";
    }
    static ButtonColor Color(const Engine::Ref<UIBuyButton>& button) {
        return button->buyButtonSetting->buttonColor;
    }
    static void Click(const Engine::Ref<UIBuyButton>& button) { button->Click(); }
};

TEST_F(ChallengePageTest, TheCardsShowTheNextLevelsAndTheTickets) {
    // The cards show the best level plus one: 12 gives floor 13, no score gives 1 and 3 gives 4.
    // For Sub3, 5 + 1 would be 6, past the last level, so it stays at 5.
    Enter([](Common::GameSave& save) {
        save.StageBestScore.Set("Main", 12);
        save.StageBestScore.Set("Sub2", 3);
        save.StageBestScore.Set("Sub3", 5);  // the last of its five levels
    });
    driver->RunFrames(2);
    EXPECT_EQ(Card("Main").difficultyText->GetText(), "Floor: 13");
    EXPECT_EQ(Card("Sub1").difficultyText->GetText(), "1");
    EXPECT_EQ(Card("Sub2").difficultyText->GetText(), "4");
    EXPECT_EQ(Card("Sub3").difficultyText->GetText(), "5") << "held to the level count";
    for (const char* id : {"Sub1", "Sub2", "Sub3", "Sub4"}) {
        EXPECT_EQ(Card(id).remainingTimesText->GetText(), "2") << id;
        EXPECT_EQ(Game::DailyChallengeManager::Instance()->GetMaxLevel(id), 5) << id;
    }
    // A sweep refreshes the cards of the page on show, at the latest when it is shown again.
    Bus::Send<Bus::SweepChallenge>(std::string("Sub2"), 3);
    Bus::Send<Bus::UpdateChallengeInfo>();
    Press("ChallengeButton");
    driver->RunFrames(30);
    EXPECT_TRUE(Object("ChallengePage")->ActiveInHierarchy());
    EXPECT_EQ(Card("Sub2").remainingTimesText->GetText(), "1");
}

TEST_F(ChallengePageTest, TheTowerPanelGreysClearedFloorsAndStopsAtTheNextOne) {
    // Seven cleared floors make floor 8 the one to play. It is also the highest that can be
    // reached, so the next arrow is hidden while the previous one is there.
    Enter([](Common::GameSave& save) { save.StageBestScore.Set("Main", 7); });
    UI::ChallengePanel& panel = Open("Main");
    EXPECT_EQ(panel.CurrentDifficulty(), 8);
    EXPECT_FALSE(panel.m_nextBtn->ActiveInHierarchy());
    EXPECT_TRUE(panel.m_prevBtn->ActiveInHierarchy());
    // The tower has no starting skills, no sweeps and no refills, so those parts of the panel are
    // hidden for it.
    EXPECT_FALSE(panel.m_skillRoot->ActiveInHierarchy());
    EXPECT_FALSE(Shown(panel.m_fastClearBtn));
    EXPECT_FALSE(Shown(panel.m_adBtn));
    ASSERT_TRUE(Shown(panel.m_challengeBtn));
    EXPECT_EQ(Label(panel.m_challengeBtn), "Challenge");
    EXPECT_EQ(Color(panel.m_challengeBtn), ButtonColor::Green);
    EXPECT_FALSE(panel.m_rewardRoot->Children().empty()) << "floor 8 pays gold and more";

    // Floor 7 is not above the best score, so the same button turns gray and reads "Cleared".
    Press("Prev");
    EXPECT_EQ(panel.CurrentDifficulty(), 7);
    EXPECT_EQ(Label(panel.m_challengeBtn), "Cleared");
    EXPECT_EQ(Color(panel.m_challengeBtn), ButtonColor::Gray);
    // The gray button still takes the click, so what is tested is that no StartChallenge message
    // follows from it.
    Click(panel.m_challengeBtn);
    driver->RunFrames(1);
    EXPECT_EQ(Count("StartChallenge"), 0) << "a cleared floor cannot be played again";
    EXPECT_TRUE(panel.m_nextBtn->ActiveInHierarchy());
}

TEST_F(ChallengePageTest, ADailyPanelSweepsTheBestLevelOnceATicket) {
    // A best level of 3 opens the panel on level 4, but the sweep pays for level 3, the best one
    // cleared.
    Enter([](Common::GameSave& save) { save.StageBestScore.Set("Sub1", 3); });
    UI::ChallengePanel& panel = Open("Sub1");
    EXPECT_EQ(panel.CurrentDifficulty(), 4);
    EXPECT_EQ(panel.m_remainTimesText->GetText(), "2 / 2");
    EXPECT_TRUE(panel.m_skillRoot->ActiveInHierarchy());
    EXPECT_EQ(panel.m_skill[0]->GetText(), "Arrow Damage Up Lv.1");
    EXPECT_NE(panel.m_skill[2]->GetText(), "") << "level 4 starts with three scrolls";
    ASSERT_TRUE(Shown(panel.m_fastClearBtn));
    EXPECT_EQ(Label(panel.m_fastClearBtn), "Sweep Previous");
    EXPECT_EQ(Color(panel.m_fastClearBtn), ButtonColor::Yellow);

    // Gold is compared with this starting value, since the lobby's start may already have paid
    // some out.
    const std::int64_t gold = Save().Currency_Gold.Value();
    Click(panel.m_fastClearBtn);
    driver->RunFrames(2);
    EXPECT_EQ(Save().Currency_ChallengeTicket_Sub1.Value(), 1);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 1500) << "level 3's rewards";
    // A sweep counts as taking part, under a quest key made from the challenge's id.
    EXPECT_EQ(Save().Quest_Goal.GetValueOrDefault("Challenge_Sub1_Attend", 0), 1);
    EXPECT_EQ(panel.m_remainTimesText->GetText(), "1 / 2");

    // The second sweep spends the last ticket, and the panel has to change its buttons by itself.
    Click(panel.m_fastClearBtn);
    driver->RunFrames(2);
    EXPECT_EQ(Save().Currency_ChallengeTicket_Sub1.Value(), 0);
    // No tickets, refills left: only the advertisement button, which brings one back.
    EXPECT_FALSE(Shown(panel.m_fastClearBtn));
    EXPECT_FALSE(Shown(panel.m_challengeBtn));
    ASSERT_TRUE(Shown(panel.m_adBtn));
    EXPECT_EQ(panel.m_adBtn->buyButtonSetting->currencyName, "AD");
    // The sweep button is hidden now, so the message is sent directly. The refusal must therefore
    // come from whoever handles it: attendance stays at 2 and gold at two sweeps of 1500.
    Bus::Send<Bus::SweepChallenge>(std::string("Sub1"), 3);
    EXPECT_EQ(Save().Quest_Goal.GetValueOrDefault("Challenge_Sub1_Attend", 0), 2)
        << "a sweep refused for lack of tickets counts for no quest";
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 3000);
}

TEST_F(ChallengePageTest, TheAdvertisementRefillGivesOneTicketAndTheStartButtonBack) {
    // Starts with no tickets and both refills left, the state in which only the advertisement
    // button is offered.
    Enter([](Common::GameSave& save) {
        save.Currency_ChallengeTicket_Sub4.Set(0, "Test");
        save.Challenge_AdRemainTimes.Set("Sub4", 2);
    });
    UI::ChallengePanel& panel = Open("Sub4");
    ASSERT_TRUE(Shown(panel.m_adBtn));
    EXPECT_EQ(panel.m_adBtn->buyButtonSetting->buttonText, "(2/2)");
    // The reward handler is called directly, so no advertisement has to run. It trades one refill
    // for one ticket: refills go from 2 to 1 and tickets from 0 to 1.
    panel.onClickAd();  // the advertisement's reward
    driver->RunFrames(1);
    EXPECT_EQ(Save().Currency_ChallengeTicket_Sub4.Value(), 1);
    // The default of -1 is no possible count, so a missing entry cannot pass for a real one.
    EXPECT_EQ(Save().Challenge_AdRemainTimes.GetValueOrDefault("Sub4", -1), 1);
    EXPECT_TRUE(Shown(panel.m_challengeBtn));
    EXPECT_FALSE(Shown(panel.m_adBtn));
    EXPECT_FALSE(Shown(panel.m_fastClearBtn)) << "best level 0: nothing to sweep";

    // No tickets and no refills: the start button stays, and says there are no tries left.
    Save().Currency_ChallengeTicket_Sub4.Set(0, "Test");
    Save().Challenge_AdRemainTimes.Set("Sub4", 0);
    // The save was changed behind the panel's back, and this message makes it choose its buttons
    // again.
    Bus::Send<Bus::UpdateChallengeInfo>();
    ASSERT_TRUE(Shown(panel.m_challengeBtn));
    Click(panel.m_challengeBtn);
    driver->RunFrames(1);
    // The click is refused without leaving the lobby, and the toast is the only answer the player
    // gets.
    EXPECT_EQ(ActiveScene(), "Lobby");
    EXPECT_EQ(Toasts().back(), "No more tries today.");
}

// The panel's template and the login hand the panel and the challenge manager the app root:
// with another play state in the locator (no challenge levels, no rewards, runs that start
// nowhere) the panel still shows the app's skills and rewards, sweeps the app's level and
// starts the run on the app.
TEST_F(ChallengePageTest, ThePanelShowsSweepsAndStartsTheChallengesOfTheAppRootItIsHanded) {
    Enter([](Common::GameSave& save) { save.StageBestScore.Set("Sub1", 3); });
    // The decoy comes after Enter and before the panel is opened, so a panel that looked its play
    // state up while opening would get the decoy and show no skills or rewards.
    Testing::EmptyPlayState decoy;
    UI::ChallengePanel& panel = Open("Sub1");
    EXPECT_EQ(panel.app, Main::MainManager::Instance());
    EXPECT_EQ(panel.CurrentDifficulty(), 4);
    EXPECT_EQ(panel.m_skill[0]->GetText(), "Arrow Damage Up Lv.1");
    const auto& views = panel.m_rewardRoot->Children();
    // Having children is not enough, because a view may be there but inactive. At least one must
    // be switched on.
    EXPECT_TRUE(std::any_of(views.begin(), views.end(), [](const Engine::SceneObject* view) {
        return view->ActiveSelf();
    })) << "level 4's rewards are shown";
    const std::int64_t gold = Save().Currency_Gold.Value();
    Click(panel.m_fastClearBtn);
    driver->RunFrames(2);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 1500) << "level 3's rewards";
    // The sweep left one of the two tickets, so a start is still possible. The pack must carry
    // level 4, the one on show, and not the swept level 3.
    Click(panel.m_challengeBtn);
    ASSERT_TRUE(Main::MainManager::Instance()->GameStartPack().has_value());
    EXPECT_EQ(Main::MainManager::Instance()->GameStartPack()->Mode(), Main::GameMode::Sub1);
    EXPECT_EQ(Main::MainManager::Instance()->GameStartPack()->StartLevel(), 4);
    // The decoy notes the runs started on it, so an empty list shows that the run went to the app
    // root alone.
    EXPECT_TRUE(decoy.started.empty());
}

TEST_F(ChallengePageTest, TheStartButtonPlaysTheChallengeAtTheLevelShown) {
    // A best level of 2 opens the panel on 3, and one step back shows 2. Unlike a tower floor, a
    // daily level that was already cleared can be played again.
    Enter([](Common::GameSave& save) { save.StageBestScore.Set("Sub2", 2); });
    UI::ChallengePanel& panel = Open("Sub2");
    Press("Prev");
    ASSERT_EQ(panel.CurrentDifficulty(), 2);
    Click(panel.m_challengeBtn);
    // The run's scene has to load first, so up to 600 frames are allowed until its manager exists.
    ASSERT_TRUE(driver->RunUntil([&] { return Game::GameManager::IsExist(); }, 600));
    EXPECT_EQ(Game::GameManager::Instance()->CurMode(), Main::GameMode::Sub2);
    // Taking part is counted at the start, while the tickets stay at 2.
    EXPECT_EQ(Save().Quest_Goal.GetValueOrDefault("Challenge_Sub2_Attend", 0), 1);
    EXPECT_EQ(Save().Currency_ChallengeTicket_Sub2.Value(), 2) << "a start spends no ticket";
}

}  // namespace
}  // namespace Quarn::Testing
