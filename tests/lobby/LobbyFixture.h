// A headless world with a fresh save, the app root, a small localization, a resource-change
// log and a bus recorder, for the lobby's daily services.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "content/scenes/SaveKeeperWiring.h"
#include "engine/core/World.h"
#include "engine/services/Localization.h"
#include "engine/services/Preferences.h"
#include "framework/attributes/ResourceEventReporter.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/AppPreferences.h"
#include "framework/save/GameSave.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/tables/QuestConfig.h"
#include "framework/tables/QuestRewardConfig.h"
#include "framework/tables/SubChallengeConfigs.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Testing {

/// One bus event as it arrived.
struct BusEntry {
    std::string name;
    Event::EventArgs args;
    /// The first argument as text, or "" when it is none.
    std::string FirstText() const {
        const auto* text = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
        return text != nullptr ? *text : "";
    }
};

/// One logged change of a save currency.
struct ResourceChange {
    std::string item;
    float amount;
    std::string reason;
};

class LobbyFixture : public ::testing::Test {
protected:
    LobbyFixture()
        : folder_(std::filesystem::temp_directory_path() /
                  ("quarn-lobby-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "localization");
        std::ofstream(folder_ / "localization" / "en.json") << R"({"Default": {
            "Store_OutOfDailyTimes": "No tries left today",
            "Challenge_Sweep_Title": "Sweep rewards", "QuestReward_Title": "Quest rewards"}})";
        localization_ = std::make_unique<Engine::Localization>(folder_ / "localization");
        localization_->Initialize("en");
        Localization::QuarnLocalization::SetService(localization_.get());

        preferences_ = std::make_unique<Engine::Preferences>(folder_ / "prefs.db");
        prefsOverride_ = std::make_unique<Network::AppPreferences::Override>(*preferences_);
        previousSink_ = Framework::ResourceEventReporter::SetSink(
            [this](Log::ResourceFlow, std::string_view item, float amount,
                   std::string_view reason) {
                changes.push_back({std::string(item), amount, std::string(reason)});
            });

        world_ = std::make_unique<Engine::World>();
        scope_ = std::make_unique<Framework::SingletonWorld::Scope>(*world_);
        keeper_ = &world_->CreateObject("Keeper").AddComponent<Common::GameSaveManager>(
            Content::AppSaveKeeperServices(preferences_.get()));
        keeper_->InitSave();
        root_ = &world_->CreateObject("MainManager").AddComponent<Main::MainManager>();
        // Challenge starts load the run scene; an empty one stands in for it.
        world_->GetSceneManager().RegisterScene("PrototypeScene", [](Engine::Scene&) {});
        for (const char* name : {"Toast", "UpdateRedDot", "RefreshQuestUI", "OnLeaveLobby"}) {
            auto listener = std::make_unique<Listener>(Listener{name, this});
            subscriptions_.Add(Bus().Subscribe(name, listener.get(), &Listener::On));
            listeners_.push_back(std::move(listener));
        }
    }

    ~LobbyFixture() override {
        subscriptions_.Clear();
        // Pending run-scene loads (one per frame) finish while the bus can still be reached:
        // their completion callbacks send on it.
        for (int frame = 0; frame < 12; ++frame) {
            world_->Step(1.0f / 60.0f);
        }
        scope_.reset();
        world_.reset();
        Localization::QuarnLocalization::SetService(nullptr);
        Framework::ResourceEventReporter::SetSink(previousSink_);
        prefsOverride_.reset();
        preferences_.reset();
        std::filesystem::remove_all(folder_);
    }

    /// The test's own temp folder (holds prefs.db).
    const std::filesystem::path& Folder() const { return folder_; }
    /// The preferences store the keeper writes, also in place for the game-server client.
    Engine::Preferences& Preferences() { return *preferences_; }
    static Event::Dispatcher& Bus() { return *Event::Dispatcher::Instance(); }
    Common::GameSave& Save() { return *keeper_->SaveData(); }
    Common::GameSaveManager& Keeper() { return *keeper_; }
    Main::MainManager& Root() { return *root_; }
    Engine::World& World() { return *world_; }

    /// Four daily challenges with the given level counts; level n pays n gold and n dust.
    void UseChallengeLevels(int sub1, int sub2, int sub3, int sub4) {
        auto table = std::make_shared<Game::SubChallengeConfigs>();
        auto fill = [](std::vector<Game::ChallengeData>& rows, int count) {
            for (int level = 1; level <= count; ++level) {
                Game::ChallengeData row;
                row.Rewards = {{"Currency_Gold", level}, {"Currency_ScrollDust", level}};
                rows.push_back(row);
            }
        };
        fill(table->Sub1, sub1);
        fill(table->Sub2, sub2);
        fill(table->Sub3, sub3);
        fill(table->Sub4, sub4);
        Root().m_SubChallengeConfigs = table;
    }

    /// Records the event too, from now on.
    void Listen(const std::string& name) {
        auto listener = std::make_unique<Listener>(Listener{name, this});
        subscriptions_.Add(Bus().Subscribe(name, listener.get(), &Listener::On));
        listeners_.push_back(std::move(listener));
    }

    /// Names of the recorded events, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : events) {
            names.push_back(entry.name);
        }
        return names;
    }
    /// How many recorded events had the name (and, when given, the first text argument).
    int CountOf(const std::string& name, const std::string& firstText = "") const {
        int count = 0;
        for (const auto& entry : events) {
            if (entry.name == name && (firstText.empty() || entry.FirstText() == firstText)) {
                ++count;
            }
        }
        return count;
    }

    std::vector<BusEntry> events;
    std::vector<ResourceChange> changes;

private:
    struct Listener {
        std::string name;
        LobbyFixture* fixture;
        void On(Event::EventArgs& args) { fixture->events.push_back({name, args}); }
    };

    std::filesystem::path folder_;
    std::unique_ptr<Engine::Localization> localization_;
    std::unique_ptr<Engine::Preferences> preferences_;
    std::unique_ptr<Network::AppPreferences::Override> prefsOverride_;
    Framework::ResourceEventReporter::Sink previousSink_;
    std::unique_ptr<Engine::World> world_;
    std::unique_ptr<Framework::SingletonWorld::Scope> scope_;
    Common::GameSaveManager* keeper_ = nullptr;
    Main::MainManager* root_ = nullptr;
    std::vector<std::unique_ptr<Listener>> listeners_;

    Quarn::Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Testing
