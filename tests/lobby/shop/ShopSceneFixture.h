// The lobby as the game builds it on the repository's data, with the game clock on a fake
// device time that a test moves (the clock's roll-over loop then sends "NewDay" and the like),
// and helpers to reach the shop's screens, press their buttons and confirm purchases.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/services/HttpClient.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/clock/TimeManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/online/OnlineSettings.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/online/ServerTimeManager.h"
#include "framework/values/DateTime.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/shop/SalePackPanel.h"
#include "lobby/shop/UIPackItem.h"
#include "lobby/unlock/UnlockSys.h"
#include "tests/lobby/LobbySceneFixture.h"

namespace Quarn::Testing {

class ShopSceneFixture : public LobbySceneFixture {
protected:
    using DateTime = Framework::DateTime;

    static DateTime Utc(int year, int month, int day, int hour, int minute = 0) {
        return DateTime(year, month, day, hour, minute, 0, 0, Framework::DateTimeKind::Utc);
    }

    void SetUp() override {
        LobbySceneFixture::SetUp();
        savedSettings_ = Network::OnlineSettings::Current();
        Network::OnlineSettings settings = savedSettings_;
        settings.cipherIv = "shopfixtureivabc";           // the save is written encrypted
        settings.configHost = "file://" + root.string();  // LoadConfig's file
        Network::OnlineSettings::Install(settings);
        dataFolder = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
        listened.insert(listened.end(), {"OnGetProduct", "OpenSalePack", "UpdateVIPCard",
                                         "ScrollBook_RefreshList", "NewDay", "NewWeek"});
    }
    void TearDown() override {
        fileClient_.reset();
        Lobby::UIMainControl::ResetCurrentIdx();
        BuyButton::UIBuyButton::ResetNoMoreDoubleCheck();
        LobbySceneFixture::TearDown();
        Network::OnlineSettings::Install(savedSettings_);
    }

    /// The app past the login's data steps at the fake time, every system open, then the lobby.
    void EnterShop(const std::function<void(Common::GameSave&)>& prepare = {}) {
        Build();
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        Main::ServerTimeManager::Environment clock;  // no peers: the (fake) device's time
        clock.deviceUtcNow = [this] { return now; };
        Clock().SetServerTimeEnvironment(clock);
        Engine::Task<bool> init = Clock().Init();
        ASSERT_TRUE(init.IsDone() && init.Result());
        Engine::Task<void> resources = Res::ResourcesManager::Instance()->LoadAllAsync();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!resources.IsDone() && std::chrono::steady_clock::now() < deadline) {
            driver->RunFrames(1);
        }
        ASSERT_TRUE(resources.IsDone());
        Main::MainManager::Instance()->GameSaveManager()->InitSave();
        for (int value = 0; value <= static_cast<int>(Lobby::UnlockSys::Pet); ++value) {
            Save().SystemLock.Set(
                std::string(Lobby::ToString(static_cast<Lobby::UnlockSys>(value))), 1);
        }
        Clock().StartCheckNewDay();
        driver->RunSeconds(5.1);  // the first check: a new save's first day
        if (prepare) {
            prepare(Save());
        }
        bus.Listen(*Event::Dispatcher::Instance(), World(), listened);
        World().GetSceneManager().LoadScene("Lobby");
        ASSERT_TRUE(RunUntilScene("Lobby"));
        driver->RunFrames(3);
    }

    /// Reads the remote configuration from text, as the login's first step does (through a
    /// client of its own: the game's reads no file:// address).
    void LoadConfig(const std::string& text) {
        WriteFile("server.config", text);
        if (!fileClient_) {
            Engine::HttpSettings readsFiles;
            readsFiles.allowFileUrls = true;
            fileClient_ =
                std::make_unique<Engine::HttpClient>(World().GetMainThreadQueue(), readsFiles);
        }
        Network::S3ConfigManager* manager = Network::S3ConfigManager::Instance();
        manager->SetHttpClient(fileClient_.get());
        Engine::Task<bool> download = manager->DownloadMainConfigAsync();
        // The file is read on a worker thread; bounded in real time, never sleeping.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!download.IsDone() && std::chrono::steady_clock::now() < deadline) {
            driver->RunFrames(1);
        }
        manager->SetHttpClient(nullptr);
        ASSERT_TRUE(download.IsDone() && download.Result());
    }

    Framework::TimeManager& Clock() { return *Framework::TimeManager::Instance(); }
    /// Moves the fake time and lets the roll-over loop check once.
    void At(const DateTime& time) {
        now = time;
        driver->RunSeconds(5.1);
        driver->RunFrames(2);
    }

    /// The buy button on (or under) the named object.
    BuyButton::UIBuyButton& BuyOn(const std::string& name) {
        Engine::SceneObject* object = Object(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponentInChildren<BuyButton::UIBuyButton>(true);
    }
    /// Presses a buy button as a tap does, confirms a purchase confirmation when one opens and
    /// closes the reward dialog. An advertisement button runs what its earned reward runs, as
    /// this lobby shows no advertisement; a used-up one toasts as a tap does.
    void Buy(BuyButton::UIBuyButton& button) {
        if (button.buyButtonSetting && button.buyButtonSetting->currencyName == "AD" &&
            button.IsButtonAvailable()) {
            button.onClickCallback();
        } else {
            button.Click();
        }
        driver->RunFrames(3);
        for (Dialog::UIDialog* dialog : OpenDialogs()) {
            if (dialog->buyButtons.size() >= 2 && dialog->buyButtons[1]) {
                dialog->buyButtons[1]->Click();  // confirm
            }
        }
        driver->RunFrames(30);
        CloseDialogs();
    }
    std::vector<Dialog::UIDialog*> OpenDialogs() {
        std::vector<Dialog::UIDialog*> open;
        Engine::SceneObject* canvas = Dialog::DialogManager::Instance()->canvas.Get();
        if (canvas == nullptr) {
            return open;
        }
        for (Dialog::UIDialog* dialog : canvas->GetComponentsInChildren<Dialog::UIDialog>()) {
            if (dialog->GetSceneObject().ActiveInHierarchy()) {
                open.push_back(dialog);
            }
        }
        return open;
    }
    void CloseDialogs() {
        for (Dialog::UIDialog* dialog : OpenDialogs()) {
            dialog->ClosePanel();
        }
        driver->RunFrames(30);
    }
    std::string TextOf(const std::string& name) {
        Engine::SceneObject* object = Object(name);
        EXPECT_NE(object, nullptr) << name;
        auto* text =
            object != nullptr ? object->GetComponentInChildren<Engine::Text>(true) : nullptr;
        return text != nullptr ? text->GetText() : std::string();
    }
    /// The store page's pack cell of the product (the sale-pack panel's cells left out).
    Lobby::UIPackItem* Pack(const std::string& key) {
        for (Engine::SceneObject* top : World().GetSceneManager().ActiveScene().RootObjects()) {
            for (auto* pack : top->GetComponentsInChildren<Lobby::UIPackItem>(true)) {
                if (pack->m_packConfig != nullptr && pack->m_packConfig->quarn_product_key == key &&
                    pack->GetSceneObject().GetComponentInParent<Lobby::SalePackPanel>() ==
                        nullptr) {
                    return pack;
                }
            }
        }
        ADD_FAILURE() << "no pack " << key;
        return nullptr;
    }
    void Send(const std::string& event) {
        Event::EventArgs args;
        Event::Dispatcher::Instance()->Dispatch(event, args);
        driver->RunFrames(5);
    }

    DateTime now = Utc(2026, 12, 23, 10);  // a Wednesday
    Network::OnlineSettings savedSettings_;
    std::unique_ptr<Engine::HttpClient> fileClient_;
};

}  // namespace Quarn::Testing
