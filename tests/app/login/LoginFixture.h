// LoginFixture: the login scene over the local stand-in server, with the managers it talks to.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "app/login/LoginManager.h"
#include "app/login/LoginStepBase.h"
#include "content/login/LoginScene.h"
#include "content/scenes/SaveKeeperWiring.h"
#include "content/templates/DialogTemplates.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Browser.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Localization.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/clock/TimeManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/AppPreferences.h"
#include "framework/online/NetworkManager.h"
#include "framework/online/OnlineSettings.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/playstate/AppServices.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/DateTime.h"
#include "tests/support/StepUntil.h"
#include "tools/server/QuarnServer.h"

namespace Quarn::Testing {

/// Records bus events with the active scene at the moment each arrives.
struct SceneBusRecorder {
    struct Entry {
        std::string name;
        std::string scene;
    };
    struct Listener {
        SceneBusRecorder* recorder;
        std::string name;
        void On(Event::EventArgs&) {
            recorder->entries.push_back(
                {name, recorder->world->GetSceneManager().ActiveSceneName()});
            if (recorder->onEvent) {
                recorder->onEvent(name);
            }
        }
    };

    void Listen(Engine::World& target, const std::vector<std::string>& names) {
        world = &target;
        for (const std::string& name : names) {
            listeners.push_back(std::make_unique<Listener>(Listener{this, name}));
            subscriptions_.Add(Event::Dispatcher::Instance()->Subscribe(
                name, listeners.back().get(), &Listener::On));
        }
    }
    void Stop() {
        subscriptions_.Clear();
        listeners.clear();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Entry& entry : entries) {
            names.push_back(entry.name);
        }
        return names;
    }

    Engine::World* world = nullptr;
    std::vector<Entry> entries;
    /// Called with each recorded event's name, as it arrives.
    std::function<void(const std::string&)> onEvent;
    std::vector<std::unique_ptr<Listener>> listeners;

    Quarn::Event::SubscriptionList subscriptions_;
};

/// A login step around a real one that records each run and can fail its first runs, by
/// yielding false or by raising an error.
class ScriptedStep : public Login::LoginStepBase {
public:
    enum class Failure { None, Yield, Raise };

    ScriptedStep(std::shared_ptr<Login::LoginStepBase> inner, int number, std::vector<int>* runs)
        : LoginStepBase(nullptr), inner_(std::move(inner)), number_(number), runs_(runs) {}

    /// Fails the next `count` runs in the given way.
    void FailNext(Failure failure, int count = 1) {
        failure_ = failure;
        failuresLeft_ = count;
    }

    Engine::Task<bool> Execute(Engine::CancellationToken token) override {
        runs_->push_back(number_);
        if (failuresLeft_ > 0) {
            --failuresLeft_;
            if (failure_ == Failure::Raise) {
                throw std::runtime_error("scripted failure");
            }
            co_return false;
        }
        co_return co_await inner_->Execute(token);
    }
    std::string GetErrorMsg() override { return inner_->GetErrorMsg(); }

private:
    std::shared_ptr<Login::LoginStepBase> inner_;
    int number_;
    std::vector<int>* runs_;
    Failure failure_ = Failure::None;
    int failuresLeft_ = 0;
};

/// One headless world with the local server (configuration host, game server) on free loopback
/// ports, the persistent managers the login uses (dialogs, save keeper, configuration assets,
/// clock, remote configuration, game-server client), a small localization, a recording browser,
/// and the scenes "Login" (the real one) and "Lobby" (empty). A test writes the remote
/// configuration, adjusts what it needs and calls StartLogin.
class LoginFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kStoreUrl = "https://store.example.com/quarn";
    static constexpr const char* kWebpageUrl = "https://web.example.com/ban";

    LoginFixture()
        : folder_(std::filesystem::temp_directory_path() /
                  ("quarn-login-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))),
          savedSettings_(Network::OnlineSettings::Current()) {
        std::filesystem::create_directories(folder_ / "localization");
        std::filesystem::create_directories(folder_ / "config");
        std::ofstream(folder_ / "localization" / "en.json") << R"({"Default": {
            "Common_NetworkError": "Network error", "Common_Retry": "Retry",
            "Common_Hint": "Hint", "Common_Go": "Go", "Login_Banned_Content": "Banned: {0}",
            "Login_Banned_Reason_Cheat": "cheating", "Setting_NewVersion": "New version",
            "Setting_PleaseUpdate": "Please update", "Setting_GoUpdate": "Update",
            "Failed to download main config!": "must not be looked up"}})";
        localization_ = std::make_unique<Engine::Localization>(folder_ / "localization");
        localization_->Initialize("en");
        Localization::QuarnLocalization::SetService(localization_.get());
        preferences_ = std::make_unique<Engine::Preferences>(folder_ / "prefs.db");
        prefsOverride_ = std::make_unique<Network::AppPreferences::Override>(*preferences_);
        WriteConfig({});
    }

    ~LoginFixture() override {
        bus_.Stop();
        http_.reset();
        if (server_) {
            server_->Stop();
        }
        Localization::QuarnLocalization::SetService(nullptr);
        Network::OnlineSettings::Install(savedSettings_);
        prefsOverride_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    /// The remote configuration: a version gate that lets 1.2.0 in, the server's address and
    /// token, the links; `overrides` replaces members.
    void WriteConfig(const nlohmann::ordered_json& overrides) {
        nlohmann::ordered_json config = {
            {"server_url", "{{server_url}}"}, {"nginx_token", "{{token}}"},
            {"min_version", "1.0.0"},         {"suggest_version", "1.2.0"},
            {"store_url", kStoreUrl},         {"webpage_url", kWebpageUrl},
            {"ignore_server_ban", 0}};
        for (const auto& [key, value] : overrides.items()) {
            config[key] = value;
        }
        std::ofstream(folder_ / "config" / "server.config") << config.dump();
    }

    /// Starts the server (bans first) and builds the world; the login begins at the next frame.
    void StartLogin(std::vector<Tools::BanEntry> bans = {}) {
        StartServer(std::move(bans), 0);
        BuildWorld();
        AwaitLoginScene();
    }

    /// Steps until the app root has loaded "Login" and keeps its manager.
    void AwaitLoginScene() {
        ASSERT_TRUE(StepUntil([this] { return ActiveScene() == "Login"; }));
        manager_ = world_.GetSceneManager().ActiveScene().FindFirstActive<Login::LoginManager>();
        ASSERT_NE(manager_, nullptr);
    }

    /// Loads "Login" again (as a return to it does) and keeps its manager.
    void ReloadLogin() {
        world_.GetSceneManager().LoadScene("Login");
        manager_ = world_.GetSceneManager().ActiveScene().FindFirstActive<Login::LoginManager>();
        ASSERT_NE(manager_, nullptr);
    }

    void StartServer(std::vector<Tools::BanEntry> bans, int port) {
        Tools::ServerSettings settings;
        settings.quiet = true;
        settings.databasePath = ":memory:";
        settings.configDir = (folder_ / "config").string();
        settings.httpPort = port;
        settings.ntpEnabled = false;
        settings.bans = std::move(bans);
        server_ = std::make_unique<Tools::QuarnServer>(settings);
        server_->Start();
    }

    void BuildWorld() {
        Network::OnlineSettings online;
        online.configHost = server_->BaseUrl();
        online.timeService = server_->BaseUrl();
        online.signingSecret = server_->Settings().sharedSecret;
        online.cipherIv = "abcdefghijklmnop";
        Network::OnlineSettings::Install(online);
        Engine::HttpSettings http;
        http.timeoutSeconds = 5.0;
        http.connectTimeoutSeconds = 2.0;
        http_.emplace(world_.GetMainThreadQueue(), http);

        Content::RegisterDialogTemplates(templates_);
        Engine::SceneObject& dialogCanvas = Content::BuildDialogCanvas(world_);
        Engine::SceneObject& dialogObject = world_.CreateObject("DialogManager");
        dialogs_ = &dialogObject.AddComponent<Dialog::DialogManager>();
        dialogs_->dialogPrefab = "UIDialog";
        dialogs_->toastPrefab = "Toast";
        dialogs_->tooltipPrefab = "UITooltip";
        dialogs_->canvas = &dialogCanvas;
        dialogs_->templates = &templates_;

        // The app root as the start scene holds it: it loads "Login" when it starts.
        Engine::SceneObject& root = world_.CreateObject("MainManager");
        auto& app = root.AddComponent<Main::MainManager>();
        keeper_ = &root.AddComponent<Common::GameSaveManager>(
            Content::AppSaveKeeperServices(preferences_.get()));
        app.m_gameDataManager = keeper_;
        app.services.preferences = preferences_.get();
        app.services.browser = &browser_;

        assets_.emplace(std::filesystem::path(QUARN_SOURCE_DIR) / "data",
                        world_.GetMainThreadQueue());
        auto& resources =
            world_.CreateObject("ResourcesManager").AddComponent<Res::ResourcesManager>();
        resources.assetStore = &*assets_;
        resources.UseDefaultReferences();

        Network::S3ConfigManager* config = Network::S3ConfigManager::Instance();
        config->SetHttpClient(&*http_);
        config->SetAppVersion(appVersion_);
        Network::NetworkManager::Instance()->SetHttpClient(&*http_);
        Main::ServerTimeManager::Environment clock;  // no peers: the device clock, fixed
        clock.deviceUtcNow = [] { return Framework::DateTime::FromUnixSeconds(1704888000); };
        Framework::TimeManager::Instance()->SetServerTimeEnvironment(clock);

        services_.browser = &browser_;
        services_.catalogs = catalogs_;
        world_.GetSceneManager().RegisterScene("Login", [this, root = &app](Engine::Scene& scene) {
            Login::LoginManager& manager = Content::BuildLoginScene(scene, services_, root);
            manager.onStepsBuilt = onStepsBuilt_;
        });
        world_.GetSceneManager().RegisterScene("Lobby", [](Engine::Scene&) {});
        world_.GetSceneManager().RegisterScene("Elsewhere", [](Engine::Scene&) {});
        bus_.Listen(world_, {"ShowLoadingIcon", "EnterLobby", "HideLoadingIcon"});
    }

    /// Wraps every step so that runs are recorded in runs_ (steps numbered 1 to 9).
    void ScriptSteps() {
        onStepsBuilt_ = [this](std::vector<std::shared_ptr<Login::LoginStepBase>>& steps) {
            scripted_.clear();
            for (std::size_t i = 0; i < steps.size(); ++i) {
                auto step =
                    std::make_shared<ScriptedStep>(steps[i], static_cast<int>(i) + 1, &runs_);
                scripted_.push_back(step);
                steps[i] = step;
            }
        };
    }

    /// Steps frames until the condition holds; network replies come from worker threads, so the
    /// bound is in real time (20 s), never a sleep.
    bool StepUntil(const std::function<bool()>& condition) {
        return Testing::StepUntil(driver_, condition);
    }
    void Frames(int count) { driver_.RunFrames(count); }

    std::string ActiveScene() const { return world_.GetSceneManager().ActiveSceneName(); }
    bool ReachedLobby() {
        return StepUntil([this] { return ActiveScene() == "Lobby"; });
    }

    /// The dialogs on screen, oldest first.
    std::vector<Dialog::UIDialog*> Dialogs() {
        std::vector<Dialog::UIDialog*> live;
        if (!dialogs_ || !dialogs_->canvas) {
            return live;
        }
        for (Dialog::UIDialog* dialog :
             dialogs_->canvas->GetComponentsInChildren<Dialog::UIDialog>(false)) {
            if (!dialog->GetSceneObject().IsDestroyed()) {
                live.push_back(dialog);
            }
        }
        return live;
    }
    /// Steps until a dialog is on screen and gives the newest (null when none came).
    Dialog::UIDialog* AwaitDialog() {
        StepUntil([this] { return !Dialogs().empty(); });
        return Dialogs().empty() ? nullptr : Dialogs().back();
    }
    static std::string Title(Dialog::UIDialog* dialog) { return dialog->dialogTitle->GetText(); }
    static std::string Content(Dialog::UIDialog* dialog) {
        return dialog->dialogContent->GetText();
    }
    static BuyButton::UIBuyButton& ButtonOf(Dialog::UIDialog* dialog, std::size_t index) {
        return *dialog->buyButtons.at(index);
    }
    static std::string ButtonText(Dialog::UIDialog* dialog, std::size_t index) {
        return ButtonOf(dialog, index).nbText->GetText();
    }
    /// Presses a dialog button and lets the frame finish (the dialog's destruction included).
    void Press(Dialog::UIDialog* dialog, std::size_t index) {
        ButtonOf(dialog, index).OnButtonClicked();
        Frames(1);
    }
    std::string Status() const {
        Engine::Text* label = manager_ != nullptr ? manager_->statusText.Get() : nullptr;
        return label != nullptr ? label->GetText() : std::string();
    }

    static inline int counter_ = 0;
    std::filesystem::path folder_;
    Network::OnlineSettings savedSettings_;
    std::unique_ptr<Engine::Localization> localization_;
    std::unique_ptr<Engine::Preferences> preferences_;
    std::unique_ptr<Network::AppPreferences::Override> prefsOverride_;
    std::unique_ptr<Tools::QuarnServer> server_;
    Engine::World world_;
    Framework::SingletonWorld::Scope scope_{world_};
    Engine::HeadlessDriver driver_{world_, kFrame};
    Engine::TemplateRegistry templates_{world_};
    std::optional<Engine::HttpClient> http_;
    std::optional<Engine::DataAssetStore> assets_;
    std::vector<std::string> opened_;
    Engine::Browser browser_{[this](const std::string& url) {
        opened_.push_back(url);
        return true;
    }};
    Engine::ContentCatalogs* catalogs_ = nullptr;
    Main::AppServices services_;
    std::string appVersion_ = "1.2.0";
    std::function<void(std::vector<std::shared_ptr<Login::LoginStepBase>>&)> onStepsBuilt_;
    std::vector<std::shared_ptr<ScriptedStep>> scripted_;
    std::vector<int> runs_;
    SceneBusRecorder bus_;
    Dialog::DialogManager* dialogs_ = nullptr;
    Common::GameSaveManager* keeper_ = nullptr;
    Login::LoginManager* manager_ = nullptr;
};

}  // namespace Quarn::Testing
