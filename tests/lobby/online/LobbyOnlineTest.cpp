// The game against the local server on loopback, through its own scenes: a finished chapter
// puts its best stage on the server's story board and the lobby then offers the next chapter;
// the community button shows only to players who came far, and opens the configured page.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/clock/TimeManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/OnlineSettings.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"
#include "lobby/account/DiscordBtn.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/play/UIPlayGame.h"
#include "run/GameManager.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/UIGameOverPanel.h"
#include "run_ui/UIManager.h"
#include "tests/framework/online/OnlineTestWorld.h"
#include "tests/lobby/LobbySceneFixture.h"
#include "tests/support/StepUntil.h"
#include "tools/server/QuarnServer.h"

namespace Quarn::Testing {
namespace {

constexpr const char* kPlayerId = "player-7";
constexpr const char* kPlayerName = "Ada";

/// The real app on the repository's data, its remote configuration and clock from the local
/// server, past an empty login with a named player.
class LobbyOnlineTest : public LobbySceneFixture {
protected:
    void SetUp() override {
        LobbySceneFixture::SetUp();
        dataFolder = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
        savedSettings_ = Network::OnlineSettings::Current();
        server_ = std::make_unique<Tools::QuarnServer>(OnlineTestWorld::DefaultServerSettings());
        server_->Start();
        Network::OnlineSettings settings = savedSettings_;
        settings.configHost = server_->BaseUrl();
        settings.timeService = server_->BaseUrl();
        settings.signingSecret = server_->Settings().sharedSecret;
        Network::OnlineSettings::Install(settings);
    }
    void TearDown() override {
        Lobby::UIMainControl::ResetCurrentIdx();
        LobbySceneFixture::TearDown();
        server_->Stop();
        Network::OnlineSettings::Install(savedSettings_);
    }

    /// Replies arrive on worker threads: the bound is real time (20 s), never a sleep.
    bool StepUntil(const std::function<bool()>& condition) {
        return Testing::StepUntil(*driver, condition);
    }

    /// What the login's first steps leave: the configuration, the clock, the tables, a save.
    void StartPastLogin(const std::function<void(Common::GameSave&)>& prepare = {}) {
        Build();
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        Engine::Task<bool> download =
            Network::S3ConfigManager::Instance()->DownloadMainConfigAsync();
        ASSERT_TRUE(StepUntil([&] { return download.IsDone(); }));
        ASSERT_TRUE(download.Result());
        Main::ServerTimeManager::Environment clock;  // no peers: the device's time
        Framework::TimeManager::Instance()->SetServerTimeEnvironment(clock);
        Engine::Task<bool> init = Framework::TimeManager::Instance()->Init();
        ASSERT_TRUE(init.IsDone() && init.Result());
        Engine::Task<void> tables = Res::ResourcesManager::Instance()->LoadAllAsync();
        ASSERT_TRUE(StepUntil([&] { return tables.IsDone(); }));
        Main::MainManager::Instance()->GameSaveManager()->InitSave();
        Common::GameSave& save = *Common::GameSaveManager::CurrentSave();
        save.UserID.SetValue(kPlayerId);
        save.PlayerName.SetValue(kPlayerName);
        for (const char* system : {"GoldUpgrade", "Challenge"}) {
            save.SystemLock.Set(system, 1);  // no announcement covers the lobby
        }
        if (prepare) {
            prepare(save);
        }
    }

    void LoadLobby() {
        World().GetSceneManager().LoadScene("Lobby");
        ASSERT_TRUE(RunUntilScene("Lobby"));
        driver->RunFrames(2);
    }

    /// The server's story board as the game reads it, for the test's player.
    nlohmann::json StoryBoard() {
        httplib::Client client(server_->BaseUrl());
        const std::string target = std::string("/api/leaderboard/full/story?playerId=") +
                                   kPlayerId + "&token=" + server_->Settings().token;
        const auto reply = client.Get(target);
        if (!reply || reply->status != 200) {
            return nlohmann::json();
        }
        return nlohmann::json::parse(reply->body, nullptr, false);
    }

    Network::OnlineSettings savedSettings_;
    std::unique_ptr<Tools::QuarnServer> server_;
};

TEST_F(LobbyOnlineTest, AFinishedChapterPutsItsBestOnTheBoardAndTheLobbyOffersTheNextOne) {
    StartPastLogin();
    Main::MainManager::Instance()->PlayGame(Main::GameMode::Normal, 1);
    ASSERT_TRUE(RunUntilScene("PrototypeScene"));
    ASSERT_TRUE(driver->RunUntil(
        [] { return Game::GameManager::IsExist() && Game::GameManager::Instance()->isInited; },
        100));
    Game::GameManager& run = *Game::GameManager::Instance();
    auto* panels = static_cast<UI::UIManager*>(run.m_UIManager.Get());
    // The chapter's last level reached (its length in the mode table is 10), then its end.
    run.m_WorldGenerator->curLevel = 10;
    Bus::Send<Bus::Victory>(true);
    ASSERT_TRUE(
        driver->RunUntil([panels] { return panels->m_uiGameOverPanel.Get() != nullptr; }, 200));
    driver->RunFrames(30);
    UI::UIGameOverPanel& end = *panels->m_uiGameOverPanel;
    ASSERT_TRUE(end.IsOpen());
    EXPECT_EQ(end.m_score->GetText(), "10");

    nlohmann::json board;
    ASSERT_TRUE(StepUntil([&] {
        board = StoryBoard();
        return board.is_object() && board["selfData"].value("rank", 0) == 1;
    })) << "the new best reached the board";
    // Normal is story chapter 1; the stage is the score.
    EXPECT_EQ(board["selfData"]["chapter"], 1);
    EXPECT_EQ(board["selfData"]["stage"], 10);
    ASSERT_EQ(board["list"].size(), 1u);
    EXPECT_EQ(board["list"][0]["playerId"], kPlayerId);
    EXPECT_EQ(board["list"][0]["name"], kPlayerName);

    Common::GameSave& save = *Common::GameSaveManager::CurrentSave();
    EXPECT_EQ(save.StageBestScore.GetValueOrDefault("Normal", 0), 10);
    EXPECT_EQ(save.LastChooseDifficulty.Value(), static_cast<int>(Main::GameMode::Hard));

    end.OnHome();
    ASSERT_TRUE(RunUntilScene("Lobby"));
    driver->RunFrames(3);
    auto* play = Find<Lobby::UIPlayGame>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->curGameMode, Main::GameMode::Hard) << "the next chapter is the chosen one";
}

TEST_F(LobbyOnlineTest, TheCommunityButtonShowsFromADistanceOf40AndOpensTheConfiguredPage) {
    StartPastLogin([](Common::GameSave& save) { save.StageBestScore.Set("Normal", 39); });
    LoadLobby();
    EXPECT_EQ(Find<Lobby::DiscordBtn>(), nullptr) << "39 is not far enough";

    Common::GameSaveManager::CurrentSave()->StageBestScore.Set("Normal", 40);
    LoadLobby();
    auto* community = Find<Lobby::DiscordBtn>();
    ASSERT_NE(community, nullptr) << "the configuration names a page and 40 is far enough";
    community->GetSceneObject().GetComponent<Engine::Button>()->Click();
    driver->RunFrames(30);
    std::string title;
    std::vector<Engine::Scene*> scenes = World().GetSceneManager().LoadedScenes();
    scenes.push_back(&World().GetSceneManager().PersistentScene());
    for (Engine::Scene* scene : scenes) {
        for (Engine::SceneObject* top : scene->RootObjects()) {
            for (Dialog::UIDialog* dialog : top->GetComponentsInChildren<Dialog::UIDialog>(false)) {
                if (dialog->dialogTitle) {
                    title = dialog->dialogTitle->GetText();
                }
            }
        }
    }
    EXPECT_EQ(title, "Community") << "the hub answers with the community dialog";
}

}  // namespace
}  // namespace Quarn::Testing
