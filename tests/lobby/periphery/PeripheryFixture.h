// The game's lobby on the repository's data, past the login's first steps, with the local
// server as its configuration host and game server.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DisplayStack.h"
#include "engine/core/SceneManager.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/clock/TimeManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/online/OnlineSettings.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/online/ServerTimeManager.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/startup/LobbyEvent.h"
#include "tests/framework/dialogs/OpenDialogs.h"
#include "tests/framework/online/OnlineTestWorld.h"
#include "tests/lobby/LobbySceneFixture.h"
#include "tests/support/StepUntil.h"
#include "tools/server/QuarnServer.h"

namespace Quarn::Testing {

class PeripheryFixture : public LobbySceneFixture {
protected:
    static constexpr const char* kPlayerId = "player-7";
    static constexpr const char* kPlayerName = "Ada";

    void SetUp() override {
        LobbySceneFixture::SetUp();
        dataFolder = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
        saved_ = Network::OnlineSettings::Current();
        server = std::make_unique<Tools::QuarnServer>(OnlineTestWorld::DefaultServerSettings());
        server->Start();
        Network::OnlineSettings settings = saved_;
        settings.configHost = server->BaseUrl();
        settings.timeService = server->BaseUrl();
        settings.signingSecret = server->Settings().sharedSecret;
        settings.cipherIv = "abcdefghijklmnop";
        Network::OnlineSettings::Install(settings);
    }
    void TearDown() override {
        Lobby::UIMainControl::ResetCurrentIdx();
        display.reset();
        LobbySceneFixture::TearDown();
        server->Stop();
        Network::OnlineSettings::Install(saved_);
    }

    /// Replies arrive on worker threads: the bound is real time (20 s), never a sleep.
    bool StepUntil(const std::function<bool()>& condition) {
        return Testing::StepUntil(*driver, condition);
    }

    /// Configuration, clock, tables and a named player's save (the stored one when an earlier
    /// app of the test wrote it: that app is closed first, its save written); prepare runs on
    /// the save, then the lobby is loaded and its start-up played to its end as a player does
    /// (each notice it shows, such as a gift, answered with OK).
    void Enter(const std::function<void(Common::GameSave&)>& prepare = {}) {
        if (app) {
            Common::GameSaveManager* keeper = Main::MainManager::Instance()->GameSaveManager();
            ASSERT_EQ(keeper->SaveGame(), Common::SaveResult::Saved);
            keeper->WaitForSave();
            display.reset();
            driver.reset();
            app.reset();
        }
        Build();
        if (withDisplay) {
            // Touches are routed by the UI system, which a display brings (offscreen here).
            display = std::make_unique<Main::DisplayStack>(World(), true, dataFolder);
        }
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        Engine::Task<bool> config = Network::S3ConfigManager::Instance()->DownloadMainConfigAsync();
        ASSERT_TRUE(StepUntil([&] { return config.IsDone(); }));
        ASSERT_TRUE(config.Result());
        Main::ServerTimeManager::Environment clock;
        Framework::TimeManager::Instance()->SetServerTimeEnvironment(clock);
        Engine::Task<bool> time = Framework::TimeManager::Instance()->Init();
        ASSERT_TRUE(time.IsDone() && time.Result());
        Engine::Task<void> tables = Res::ResourcesManager::Instance()->LoadAllAsync();
        ASSERT_TRUE(StepUntil([&] { return tables.IsDone(); }));
        Main::MainManager::Instance()->GameSaveManager()->InitSave();
        Common::GameSave& save = Save();
        save.UserID.SetValue(kPlayerId);
        save.PlayerName.SetValue(kPlayerName);
        save.SystemLock.Set("GoldUpgrade", 1);  // no announcement covers the lobby
        if (prepare) {
            prepare(save);
        }
        bus.Listen(*Event::Dispatcher::Instance(), World(), listened);
        World().GetSceneManager().LoadScene("Lobby");
        ASSERT_TRUE(RunUntilScene("Lobby"));
        driver->RunFrames(2);
        ASSERT_NO_FATAL_FAILURE(FinishStartup());
    }

    /// Answers the start-up's notices with their OK button until the start-up has finished.
    void FinishStartup() {
        const std::string ok = Localization::QuarnLocalization::Get("Common_OK");
        ASSERT_TRUE(StepUntil([&] {
            for (BuyButton::UIBuyButton* button : NoticeButtons()) {
                if (button->buyButtonSetting->buttonText == ok) {
                    button->Click();
                    driver->RunFrames(20);
                    break;
                }
            }
            const auto* startup = Find<Lobby::LobbyEvent>();
            return startup == nullptr || startup->IsFinished();
        })) << "the lobby's start-up did not finish";
    }

    std::unique_ptr<Tools::QuarnServer> server;
    /// Set before Enter for a test that routes touches.
    bool withDisplay = false;
    std::unique_ptr<Main::DisplayStack> display;

private:
    /// The shown buttons of the dialogs on screen.
    std::vector<BuyButton::UIBuyButton*> NoticeButtons() {
        std::vector<BuyButton::UIBuyButton*> buttons;
        for (Dialog::UIDialog* dialog : OpenDialogs(World())) {
            for (const auto& button : dialog->buyButtons) {
                if (button && button->GetSceneObject().ActiveInHierarchy() &&
                    button->buyButtonSetting) {
                    buttons.push_back(button.Get());
                }
            }
        }
        return buttons;
    }

    Network::OnlineSettings saved_;
};

}  // namespace Quarn::Testing
