// A headless world with the app's advertisement services, a save, a small localization and
// analytics in memory, for the advertisement and consent managers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/SaveKeeperWiring.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/services/EventAnalytics.h"
#include "engine/services/HeadlessAdPresenter.h"
#include "engine/services/Localization.h"
#include "engine/services/Preferences.h"
#include "engine/services/RecordingAnalyticsSink.h"
#include "engine/services/RewardedAds.h"
#include "framework/ads/AdManager.h"
#include "framework/ads/AdServices.h"
#include "framework/analytics/LogDispatcher.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/AppPreferences.h"
#include "framework/save/GameSave.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Testing {

/// Collects the toasts sent on the bus.
struct ToastRecorder {
    std::vector<std::string> toasts;
    void OnToast(Event::EventArgs& args) {
        // The pointer form of any_cast gives null for a wrong type instead of throwing. Such a
        // toast, or one without arguments, is recorded as "<bad>" and spoils the comparison in the
        // test.
        const auto* text = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
        toasts.push_back(text != nullptr ? *text : "<bad>");
    }
};

/// One advertisement event as the second analytics service got it.
struct AdEventRecord {
    std::string action;
    std::string sdk;
    std::string placement;
};

// Builds a fresh folder, world and set of services for each test. The constructor also registers
// process-wide hooks for localization, preferences and logging, and the destructor takes them back
// so that no test sees the objects of an earlier one.
class AdFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kUnitId = "unit-under-test";
    // Written into the localization file by the constructor and expected back as the toast of a
    // refused request.
    static constexpr const char* kNotReadyText = "The advertisement is not ready yet";

    // The process id keeps test processes running side by side apart, and the counter separates
    // the tests within one process.
    AdFixture()
        : folder_(std::filesystem::temp_directory_path() /
                  ("quarn-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        // The folders must exist first, because a file stream does not create them.
        std::filesystem::create_directories(folder_ / "localization");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Localization is created to read the folder.
        std::ofstream(folder_ / "localization" / "en.json")
            << R"({"Default": {"AD_Not_Ready": ")" << kNotReadyText << R"("}})";
        localization_ = std::make_unique<Engine::Localization>(folder_ / "localization");
        localization_->Initialize("en");
        Localization::QuarnLocalization::SetService(localization_.get());

        preferences_ = std::make_unique<Engine::Preferences>(folder_ / "prefs.db");
        // Placed before the save keeper is created, so the app's preferences and the save both use
        // this test's own store.
        prefsOverride_ = std::make_unique<Network::AppPreferences::Override>(*preferences_);
        keeper_ = &world_.CreateObject("Keeper").AddComponent<Common::GameSaveManager>(
            Content::AppSaveKeeperServices(preferences_.get()));
        keeper_->InitSave();

        events_.SetCollectionEnabled(true);
        // Only the second service is bound. Events travel from the dispatcher through events_ into
        // sink_, where AdEvents() and ErrorLogs() read them.
        Log::Internal::LogDispatcher::Bind({nullptr, &events_, nullptr, {}});
        Log::Internal::LogDispatcher::SetSecondServiceReady(true);

        subscriptions_.Add(Bus().Subscribe("Toast", &toasts_, &ToastRecorder::OnToast));
        Main::AdSettings settings;
        settings.adUnitId = kUnitId;
        services_ = std::make_unique<Main::AdServices>(world_, true, settings);
        manager_ = Main::AdManager::Instance();
        // Writes into the same log as the asker callbacks, so one comparison checks both what ran
        // and in which order.
        manager_->OnADFinished.Add([this] { log_.push_back("OnADFinished"); });
    }

    ~AdFixture() override {
        // The order matters: toasts stop first, then the services go while logging is still bound.
        // The static hooks are cleared here because the objects they point to are destroyed once
        // this body ends.
        subscriptions_.Clear();
        services_.reset();
        Log::Internal::LogDispatcher::Bind({});
        Localization::QuarnLocalization::SetService(nullptr);
        prefsOverride_.reset();
        std::filesystem::remove_all(folder_);
    }

    static Event::Dispatcher& Bus() { return *Event::Dispatcher::Instance(); }
    // Needs services_, so a test that resets the services must not call this afterwards.
    Engine::RewardedAds& Ads() { return services_->Ads(); }
    Common::GameSave& Save() { return *keeper_->SaveData(); }

    /// Initialises the service the way the login's delayed start does, without the wait.
    void InitializeService() {
        // The answer is delivered in the next frame, which is why one is run here.
        Ads().Initialize([](const Engine::RewardedAds::InitializationStatus&) {});
        Frame();
    }
    /// Loads the advertisement the next request will find.
    void Preload() {
        manager_->TryPreloadRewardedAD([](bool) {});
        Frame();
        // Stops only this helper when the load failed; the calling test goes on.
        ASSERT_TRUE(manager_->RewardedADIsReady());
    }
    /// Sends "ShowAD" with a callback that writes name into the log.
    void ShowAD(const std::string& name) {
        // A std::any keeps the exact type put into it. The explicit std::function<void()> matters,
        // as a bare lambda would arrive under its own unnamed type.
        std::function<void()> callback = [this, name] { log_.push_back(name); };
        Bus().Dispatch("ShowAD", Event::EventArgs{callback});
    }

    void Frame() { world_.Step(kFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    /// The advertisement events so far, in order.
    std::vector<AdEventRecord> AdEvents() const {
        std::vector<AdEventRecord> found;
        // Ad events and error logs share the "events" stream and are told apart by their kind.
        for (const auto& event : sink_.EventsOf("events")) {
            if (event.kind == "ad_event") {
                found.push_back(
                    {Text(event, "action"), Text(event, "sdk"), Text(event, "placement")});
            }
        }
        return found;
    }
    std::vector<std::string> AdActions() const {
        std::vector<std::string> actions;
        for (const auto& event : AdEvents()) {
            actions.push_back(event.action);
        }
        return actions;
    }
    /// The messages of the analytics errors so far, each with its severity.
    std::vector<std::string> ErrorLogs() const {
        std::vector<std::string> found;
        for (const auto& event : sink_.EventsOf("events")) {
            if (event.kind == "error_log") {
                // Gives lines such as "Warning: RewardedAd Load Failed: no fill".
                found.push_back(Text(event, "severity") + ": " + Text(event, "message"));
            }
        }
        return found;
    }
    static std::string Text(const Engine::AnalyticsEvent& event, const std::string& field) {
        const auto* value = event.Field(field);
        const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
        return text != nullptr ? *text : "<none>";
    }

    static inline int counter_ = 0;
    std::filesystem::path folder_;
    Engine::World world_;
    // Declared after world_ and set up before the constructor body, which already asks for
    // singleton instances. It ends before the world does.
    Framework::SingletonWorld::Scope scope_{world_};
    Engine::HeadlessDriver driver_{world_, kFrame};
    std::unique_ptr<Engine::Localization> localization_;
    std::unique_ptr<Engine::Preferences> preferences_;
    std::unique_ptr<Network::AppPreferences::Override> prefsOverride_;
    // Points to a component of an object in world_, so it is not deleted here.
    Common::GameSaveManager* keeper_ = nullptr;
    Engine::RecordingAnalyticsSink sink_;
    Engine::EventAnalytics events_{sink_};
    ToastRecorder toasts_;
    std::unique_ptr<Main::AdServices> services_;
    Main::AdManager* manager_ = nullptr;
    /// What happened, in order: asker callbacks by name and "OnADFinished".
    std::vector<std::string> log_;

    Quarn::Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Testing
