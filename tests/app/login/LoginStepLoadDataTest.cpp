// The data step: the ban dialog and its retry, the switch that skips the ban check, a stored
// save of another account, and the mode the lobby opens on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/QuestManager.h"
#include "engine/services/Preferences.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/vocab/GameMode.h"
#include "lobby/DailyChallengeManager.h"
#include "tests/app/login/LoginFixture.h"
#include "tests/support/EmptyPlayState.h"
#include "tools/server/BanList.h"

namespace Quarn::Login {
namespace {

class LoginStepLoadDataTest : public Testing::LoginFixture {
protected:
    static constexpr const char* kUser = "6f1c2d9e-0000-4000-8000-000000000b01";

    LoginStepLoadDataTest() { preferences_->SetString("UserID", kUser); }

    static std::vector<Tools::BanEntry> BanTheUser() {
        return {Tools::BanEntry{Tools::BanList::kUser, kUser, "Cheat"}};
    }
};

TEST_F(LoginStepLoadDataTest, ABannedUserSeesTheBanDialogAndThenTheRetryDialog) {
    ScriptSteps();
    StartLogin(BanTheUser());
    Dialog::UIDialog* ban = AwaitDialog();
    ASSERT_NE(ban, nullptr);
    EXPECT_EQ(Title(ban), "Hint");
    EXPECT_EQ(Content(ban), "Banned: cheating");
    EXPECT_EQ(ButtonText(ban, 0), "Go");
    EXPECT_FALSE(ban->closeButton->GetSceneObject().ActiveSelf());
    Frames(30);
    EXPECT_EQ(Dialogs().size(), 1u);  // the step waits for the button

    Press(ban, 0);
    EXPECT_EQ(opened_, std::vector<std::string>{kWebpageUrl});
    Dialog::UIDialog* retry = AwaitDialog();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(Title(retry), "Network error");
    EXPECT_EQ(Content(retry), "Faild to load data");
    EXPECT_EQ(runs_, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(Framework::TimeManager::Instance()->IsCheckingNewDay());

    // Each retry checks again: still banned.
    Press(retry, 0);
    Dialog::UIDialog* again = AwaitDialog();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Title(again), "Hint");
    EXPECT_EQ(ActiveScene(), "Login");
}

TEST_F(LoginStepLoadDataTest, ABanCheckTheServerFailsGetsTheRetryDialogNotABan) {
    // The server refuses the request (a 403 for the token): it failed, it banned nobody.
    WriteConfig({{"nginx_token", "not-the-servers-token"}});
    ScriptSteps();
    StartLogin();
    Dialog::UIDialog* retry = AwaitDialog();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(Title(retry), "Network error");
    EXPECT_EQ(Content(retry), "Faild to load data");
    EXPECT_EQ(Dialogs().size(), 1u) << "no ban dialog before it";
    EXPECT_EQ(runs_, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(opened_.empty());
    EXPECT_FALSE(Framework::TimeManager::Instance()->IsCheckingNewDay());
}

TEST_F(LoginStepLoadDataTest, IgnoreServerBanSkipsTheCheck) {
    WriteConfig({{"ignore_server_ban", 1}});
    StartLogin(BanTheUser());
    ASSERT_TRUE(ReachedLobby());
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_TRUE(Framework::TimeManager::Instance()->IsCheckingNewDay());
}

TEST_F(LoginStepLoadDataTest, ASaveOfAnotherAccountIsNeitherUsedNorOverwritten) {
    StartLogin();
    ASSERT_TRUE(ReachedLobby());
    // The stored save now names another account than the device's network user id.
    keeper_->SaveData()->UserID.SetValue(std::string("someone-else"));
    ASSERT_EQ(keeper_->SaveGame(), Common::SaveResult::Saved);
    const std::string stored = preferences_->GetString("SaveData");

    bus_.entries.clear();
    ReloadLogin();
    Dialog::UIDialog* dialog = AwaitDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Content(dialog), "Faild to load data");
    EXPECT_EQ(keeper_->SaveData(), nullptr);
    EXPECT_EQ(preferences_->GetString("SaveData"), stored);
    EXPECT_THAT(bus_.Names(), ::testing::Not(::testing::Contains("EnterLobby")));
}

// The mode is the app's: the data step sets it from the record it loaded, each time it runs.
TEST_F(LoginStepLoadDataTest, TheLobbyOpensOnTheModeTheStoredSaveChoseLast) {
    StartLogin();
    ASSERT_TRUE(ReachedLobby());
    ASSERT_TRUE(Main::PlayState::IsExist());
    EXPECT_EQ(Main::PlayState::Instance()->CurMode, Main::GameMode::Normal);
    keeper_->SaveData()->LastChooseDifficulty.SetValue(static_cast<int>(Main::GameMode::Hard));
    ASSERT_EQ(keeper_->SaveGame(), Common::SaveResult::Saved);
    Main::PlayState::Instance()->CurMode = Main::GameMode::Normal;

    ReloadLogin();
    ASSERT_TRUE(ReachedLobby());
    EXPECT_EQ(Main::PlayState::Instance()->CurMode, Main::GameMode::Hard);
}

// The login scene's builder hands the steps the app root: with another play state in the
// locator the mode is set on the app, and the daily services start on the app's tables.
TEST_F(LoginStepLoadDataTest, TheDataStepSetsTheModeAndStartsTheDayOnTheAppRootItIsHanded) {
    StartServer({}, 0);
    BuildWorld();
    // In place once the remote configuration's address is taken (the one locator use left).
    Testing::EmptyPlayState decoy;
    Main::MainManager& app = *Main::MainManager::Instance();
    app.CurMode = Main::GameMode::Hard;
    decoy.CurMode = Main::GameMode::Hard;
    AwaitLoginScene();
    ASSERT_TRUE(ReachedLobby());
    EXPECT_EQ(app.CurMode, Main::GameMode::Normal) << "the new save's mode";
    EXPECT_EQ(decoy.CurMode, Main::GameMode::Hard);
    EXPECT_TRUE(Game::DailyChallengeManager::Instance()->IsInited());
    app.PlayGame(Main::GameMode::Sub3, 1);
    EXPECT_EQ(keeper_->SaveData()->Quest_Goal.GetValueOrDefault("Challenge_Sub3_Attend", 0), 1)
        << "the quest counter hears the app's run starts";
    EXPECT_TRUE(decoy.started.empty());
}

}  // namespace
}  // namespace Quarn::Login
