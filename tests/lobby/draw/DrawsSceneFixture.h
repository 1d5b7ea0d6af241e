// The lobby as the game builds it, with helpers to reach the pet screen, its panels and the
// store's chests, and to read back what the keeper wrote.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "economy/draw/DrawSaveCadence.h"
#include "economy/draw/ScrollChestChanceData.h"
#include "economy/draw/ScrollChestDraw.h"
#include "engine/core/Random.h"
#include "engine/services/Preferences.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/clock/TimeManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/OnlineSettings.h"
#include "framework/online/ServerTimeManager.h"
#include "framework/playstate/PlayState.h"
#include "lobby/UIEnhancePet.h"
#include "lobby/draw/DrawCardPanel.h"
#include "lobby/draw/UIStoreChestList.h"
#include "lobby/pets/PetCard.h"
#include "tests/lobby/LobbySceneFixture.h"

namespace Quarn::Testing {

class DrawsSceneFixture : public LobbySceneFixture {
protected:
    void SetUp() override {
        LobbySceneFixture::SetUp();
        dataFolder = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
        savedSettings_ = Network::OnlineSettings::Current();
        Network::OnlineSettings settings = savedSettings_;
        settings.cipherIv = "drawsfixtureivab";  // the save is written encrypted
        Network::OnlineSettings::Install(settings);
        listened.insert(listened.end(), {"DrawPet", "DrawCard", "OnPetEquip", "OnPetUpgraded",
                                         "OpenPetDetailPanel", "ScrollBook_RefreshList"});
        Lobby::UIEnhancePet::buyTimes().Reset();
        Lobby::UIStoreChestList::buyTimes().Reset();
        Store::ScrollChestCatalogue::SetCurrent(nullptr);
    }
    void TearDown() override {
        Store::ScrollChestCatalogue::SetCurrent(nullptr);
        LobbySceneFixture::TearDown();
        Network::OnlineSettings::Install(savedSettings_);
    }

    /// The app past what the login's data steps leave (the clock, the resources, the save) on
    /// the repository's data, then the lobby as the game loads it.
    void EnterLobby(const std::function<void(Common::GameSave&)>& prepare = {}) {
        StartPastLogin();
        if (prepare) {
            prepare(Save());
        }
        bus.Listen(*Event::Dispatcher::Instance(), World(), listened);
        World().GetSceneManager().LoadScene("Lobby");
        ASSERT_TRUE(RunUntilScene("Lobby"));
        driver->RunFrames(2);
    }
    /// Runs between building the app and starting it (a display to draw into, say).
    virtual void OnBuilt() {}
    void StartPastLogin() {
        Build();
        OnBuilt();
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        Main::ServerTimeManager::Environment clock;  // no peers: the device's time
        Framework::TimeManager::Instance()->SetServerTimeEnvironment(clock);
        Engine::Task<bool> init = Framework::TimeManager::Instance()->Init();
        ASSERT_TRUE(init.IsDone() && init.Result());
        Engine::Task<void> resources = Res::ResourcesManager::Instance()->LoadAllAsync();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!resources.IsDone() && std::chrono::steady_clock::now() < deadline) {
            driver->RunFrames(1);
        }
        ASSERT_TRUE(resources.IsDone());
        Main::MainManager::Instance()->GameSaveManager()->InitSave();
    }

    /// Opens the pet screen from the battle page's button.
    Lobby::UIEnhancePet& PetScreen() {
        Press("PetButton");
        driver->RunFrames(3);
        Lobby::UIEnhancePet* screen = Find<Lobby::UIEnhancePet>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    BuyButton::UIBuyButton& BuyButtonOn(const std::string& name) {
        Engine::SceneObject* object = Object(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<BuyButton::UIBuyButton>();
    }
    /// Presses a buy button as a tap does.
    void Buy(const std::string& name) {
        BuyButtonOn(name).Click();
        driver->RunFrames(3);
    }
    /// The cards of a panel's grid, in their shown order, by pet id (hidden ones left out).
    static std::vector<std::string> ShownCards(Engine::SceneObject& grid) {
        std::vector<std::string> ids;
        for (Engine::SceneObject* child : grid.Children()) {
            auto* card = child->GetComponent<Lobby::PetCard>();
            if (card != nullptr && child->ActiveSelf()) {
                ids.push_back(card->GetPetID());
            }
        }
        return ids;
    }
    Lobby::DrawCardPanel* ResultPanel() { return Find<Lobby::DrawCardPanel>(); }

    Engine::Preferences& Prefs() { return *Main::PlayState::Instance()->services.preferences; }
    /// Forgets the written save, so the next write shows.
    void ForgetWrittenSave() {
        Common::GameSaveManager::Current()->WaitForSave();
        Prefs().DeleteKey("SaveData");
    }
    bool SaveWritten() {
        Common::GameSaveManager::Current()->WaitForSave();
        return Prefs().HasKey("SaveData");
    }
    /// Ends this app and starts another on the same player folder: its save is what was written.
    Common::GameSave& Restart() {
        Common::GameSaveManager::Current()->WaitForSave();
        bus = BusRecorder();
        driver.reset();
        app.reset();
        StartPastLogin();
        return Save();
    }

private:
    Network::OnlineSettings savedSettings_;
};

}  // namespace Quarn::Testing
