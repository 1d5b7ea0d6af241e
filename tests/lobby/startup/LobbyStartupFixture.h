// The game's lobby entered past a login against the local server on loopback, whose served
// configuration and gift files a test may rewrite first; the start-up steps' dialogs are read
// and answered through their buttons.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "engine/core/SceneManager.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/clock/TimeManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/MainConfig.h"
#include "framework/online/OnlineSettings.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/startup/LobbyEvent.h"
#include "tests/framework/dialogs/OpenDialogs.h"
#include "tests/framework/online/OnlineTestWorld.h"
#include "tests/lobby/LobbySceneFixture.h"
#include "tests/support/StepUntil.h"
#include "tools/server/QuarnServer.h"

namespace Quarn::Testing {

class LobbyStartupFixture : public LobbySceneFixture {
protected:
    void SetUp() override {
        LobbySceneFixture::SetUp();
        dataFolder = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
        std::filesystem::copy(dataFolder / "server", root / "server",
                              std::filesystem::copy_options::recursive);
        serverSettings = OnlineTestWorld::DefaultServerSettings();
        serverSettings.configDir = (root / "server").string();
        savedSettings_ = Network::OnlineSettings::Current();
        for (const char* name : {"Tutorial_StartBtn", "UnlockSysQueue", "NotifyDiscord_Error",
                                 "NotifyDiscord_Report"}) {
            listened.push_back(name);
        }
    }
    void TearDown() override {
        Lobby::UIMainControl::ResetCurrentIdx();
        LobbySceneFixture::TearDown();
        if (server_) {
            server_->Stop();
        }
        Network::OnlineSettings::Install(savedSettings_);
    }

    /// Rewrites a served file of the local server (before StartServer).
    void Serve(const std::string& name, const nlohmann::json& content) {
        std::ofstream(root / "server" / name) << content.dump(2);
    }
    /// The served main configuration, changed by edit.
    void EditConfig(const std::function<void(nlohmann::json&)>& edit) {
        std::ifstream file(root / "server" / "server.config");
        nlohmann::json config = nlohmann::json::parse(file);
        edit(config);
        Serve("server.config", config);
    }
    void StartServer() {
        server_ = std::make_unique<Tools::QuarnServer>(serverSettings);
        server_->Start();
        Network::OnlineSettings settings = savedSettings_;
        settings.configHost = server_->BaseUrl();
        settings.timeService = server_->BaseUrl();
        settings.signingSecret = server_->Settings().sharedSecret;
        settings.cipherIv = "abcdefghijklmnop";
        Network::OnlineSettings::Install(settings);
    }

    /// Replies arrive on worker threads: the bound is real time (20 s), never a sleep.
    bool StepUntil(const std::function<bool()>& condition) {
        return Testing::StepUntil(*driver, condition);
    }

    /// A new app on the player folder, past what the login's first steps leave: the remote
    /// configuration, the clock, the tables (unless left out) and the save read from storage.
    void StartApp(const std::function<void(Common::GameSave&)>& prepare = {}, bool tables = true) {
        driver.reset();
        app.reset();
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
        if (tables) {
            Engine::Task<void> load = Res::ResourcesManager::Instance()->LoadAllAsync();
            ASSERT_TRUE(StepUntil([&] { return load.IsDone(); }));
        }
        Main::MainManager::Instance()->GameSaveManager()->InitSave();
        if (prepare) {
            prepare(Save());
        }
        bus.Listen(*Event::Dispatcher::Instance(), World(), listened);
    }
    void LoadLobby() {
        World().GetSceneManager().LoadScene("Lobby");
        ASSERT_TRUE(RunUntilScene("Lobby"));
        driver->RunFrames(3);
    }
    /// Writes the save as the keeper does and drops the app without any more saving.
    void KillApp() {
        ASSERT_EQ(Main::MainManager::Instance()->GameSaveManager()->SaveGame(),
                  Common::SaveResult::Saved);
        Main::MainManager::Instance()->GameSaveManager()->WaitForSave();
        driver.reset();
        app.reset();
    }

    Lobby::LobbyEvent& Startup() { return *Find<Lobby::LobbyEvent>(); }

    /// The dialogs on screen, oldest first.
    std::vector<Dialog::UIDialog*> Dialogs() { return OpenDialogs(World()); }
    /// Waits for a dialog with the title; null when none came.
    Dialog::UIDialog* WaitForDialog(const std::string& title) {
        Dialog::UIDialog* found = nullptr;
        StepUntil([&] {
            for (Dialog::UIDialog* dialog : Dialogs()) {
                if (dialog->dialogTitle && dialog->dialogTitle->GetText() == title) {
                    found = dialog;
                }
            }
            return found != nullptr || Startup().IsFinished();
        });
        return found;
    }
    /// Presses the dialog's button of that label.
    void Answer(Dialog::UIDialog& dialog, const std::string& label) {
        for (const auto& button : dialog.buyButtons) {
            if (button && button->GetSceneObject().ActiveInHierarchy() &&
                button->buyButtonSetting && button->buyButtonSetting->buttonText == label) {
                button->Click();
                driver->RunFrames(20);
                return;
            }
        }
        ADD_FAILURE() << "no button " << label;
    }

    Tools::ServerSettings serverSettings;

private:
    Network::OnlineSettings savedSettings_;
    std::unique_ptr<Tools::QuarnServer> server_;
};

}  // namespace Quarn::Testing
