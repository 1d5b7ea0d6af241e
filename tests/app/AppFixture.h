// AppFixture: a whole app run in fresh temp folders, driven headless, with a bus recorder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/MainManager.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/services/Preferences.h"
#include "engine/services/RecordingAnalyticsSink.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "tests/support/StepUntil.h"

namespace Quarn::Testing {

/// Records bus events with the name of the active scene at the moment each arrives.
class BusRecorder {
public:
    struct Entry {
        std::string name;
        std::string activeScene;
        Event::EventArgs args;
    };

    /// Starts recording the named events.
    void Listen(Event::Dispatcher& bus, Engine::World& world,
                const std::vector<std::string>& names) {
        for (const auto& name : names) {
            auto listener = std::make_unique<Listener>(Listener{name, this, &world});
            subscriptions_.Add(bus.Subscribe(name, listener.get(), &Listener::On));
            listeners_.push_back(std::move(listener));
        }
    }
    /// The names received so far, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : entries) {
            names.push_back(entry.name);
        }
        return names;
    }

    std::vector<Entry> entries;

private:
    struct Listener {
        std::string name;
        BusRecorder* recorder;
        Engine::World* world;
        void On(Event::EventArgs& args) {
            recorder->entries.push_back({name, world->GetSceneManager().ActiveSceneName(), args});
        }
    };
    std::vector<std::unique_ptr<Listener>> listeners_;

    Quarn::Event::SubscriptionList subscriptions_;
};

/// A fresh player folder and data folder per test, an app over them with analytics in memory,
/// and a headless driver. The app is built by Build() so a test can prepare files first.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("quarn-app-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "home");
        std::filesystem::create_directories(root / "data" / "localization");
        WriteFile("data/localization/en.json", R"({"Default": {"Common_OK": "OK"}})");
        WriteFile("data/localization/de.json", R"({"Default": {"Common_OK": "Gut"}})");
    }
    void TearDown() override {
        driver.reset();
        app.reset();
        std::filesystem::remove_all(root);
    }

    void WriteFile(const std::string& relative, const std::string& text) {
        std::ofstream(root / relative) << text;
    }
    /// Stores preferences before the app opens the store.
    void SetPreferences(const std::function<void(Engine::Preferences&)>& write) {
        Engine::Preferences store(root / "home" / "prefs.db");
        write(store);
        ASSERT_TRUE(store.Save());
    }

    void Build() {
        GameAppOptions options;
        options.dataFolder = dataFolder.empty() ? root / "data" : dataFolder;
        options.homeFolder = root / "home";
        options.analyticsInMemory = true;
        options.attributionDevKey = "0123456789abcdefABCDEF";
        app = std::make_unique<GameApp>(options);
        driver = std::make_unique<Engine::HeadlessDriver>(app->World());
    }

    /// The app on a fresh save past an empty login screen, with the login's resource step (the
    /// modes' lengths) done, which the empty screen skips.
    void StartPastEmptyLogin() {
        Build();
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        Main::MainManager::Instance()->GameSaveManager()->InitSave();
        // The files are read off the main thread: frames run until they are in.
        Engine::Task<void> resources = Res::ResourcesManager::Instance()->LoadAllAsync();
        ASSERT_TRUE(Testing::StepUntil(*driver, [&] { return resources.IsDone(); }));
    }

    Engine::World& World() { return app->World(); }
    std::string ActiveScene() { return World().GetSceneManager().ActiveSceneName(); }
    bool RunUntilScene(const std::string& name) {
        return driver->RunUntil([&] { return ActiveScene() == name; }, 50);
    }

    std::filesystem::path root;
    /// The app's authored data; the fresh folder under root unless a test sets it before Build.
    std::filesystem::path dataFolder;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Engine::HeadlessDriver> driver;
};

}  // namespace Quarn::Testing
