// A fresh app taken past an empty login into a story run of the real run scene.
#pragma once

#include "app/MainManager.h"
#include "engine/core/SceneManager.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "tests/app/AppFixture.h"

namespace Quarn::Testing {

class RunSceneFixture : public AppFixture {
public:
    void OnStarted(Event::EventArgs&) { started = true; }

protected:
    /// Builds and starts the app, passes an empty login and creates the player's save.
    Common::GameSave& StartPastLogin() {
        Build();
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        EXPECT_TRUE(RunUntilScene("Login"));
        Main::MainManager& root = *Main::MainManager::Instance();
        root.GameSaveManager()->InitSave();
        return *root.GameSaveManager()->SaveData();
    }
    /// Presses play for a Normal run and steps until its "GameStart".
    void PlayUntilStarted() {
        started = false;
        Event::Dispatcher& bus = *Event::Dispatcher::Instance();
        subscriptions_.Add(bus.Subscribe("GameStart", this, &RunSceneFixture::OnStarted));
        Main::MainManager::Instance()->PlayGame(Main::GameMode::Normal, 1);
        ASSERT_TRUE(RunUntilScene("PrototypeScene"));
        ASSERT_TRUE(driver->RunUntil([this] { return started; }, 100));
        subscriptions_.Clear();
    }

    bool started = false;

    Quarn::Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Testing
