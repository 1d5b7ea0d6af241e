// A headless run scene: the save, the app root, the run manager and its managers as the run
// scene builds them (the panel controller with the run panel templates among them), the
// repository's English texts and an offscreen renderer for screenshots. Bus events of the run
// are recorded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "content/run_ui/RunPanelTemplates.h"
#include "content/scenes/SaveKeeperWiring.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/templates/DialogTemplates.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/Localization.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/AppPreferences.h"
#include "framework/save/GameSave.h"
#include "framework/save/QuarnItem.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/text/QuarnLocalization.h"
#include "run/GameManager.h"
#include "run_ui/UIGameOverPanel.h"
#include "run_ui/UIInGamePanel.h"
#include "run_ui/UIManager.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Testing {

/// Records the named bus events with their payloads.
struct RunBusRecorder {
    // names and payloads grow together, so the payload at an index belongs to the name at the same
    // index.
    std::vector<std::string> names;
    std::vector<Event::EventArgs> payloads;
    void On(Event::EventArgs& args, const std::string& name) {
        names.push_back(name);
        // Stored by value, so a test can read the payload after the event itself is gone.
        payloads.push_back(args);
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
};

// An end panel whose rewards are counted and granted as the run manager grants them.
class CountingGameOverPanel : public UI::UIGameOverPanel {
public:
    // Static because the panel is made by a template and the test does not hold the instance
    // beforehand. The fixture sets it back to 0 for each test.
    static inline int calls = 0;
    ItemList GetRewards() override {
        ++calls;
        // One reward has an amount and one has 0, so a panel is also given an entry that is worth
        // nothing.
        ItemList items{std::make_shared<Common::QuarnItem>("Currency_Gold", 100),
                       std::make_shared<Common::QuarnItem>("Currency_ScrollDust", 0)};
        // The grant happens inside the getter, so asking twice would grant twice; calls lets a
        // test notice that.
        Common::GameSaveManager::CurrentSave()->GetItems(items, "GameOver_Normal");
        return items;
    }
};

class RunUiFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    RunUiFixture()
        : folder_(std::filesystem::temp_directory_path() /
                  ("quarn-run-ui-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          backend_(Engine::SdlBackend::Options{"run_ui", 540, 960, true}),
          sprites_(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites"),
          ui_(world_, input_, fonts_, sprites_),
          renderer_(world_, backend_, sprites_, fonts_) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The game's texts, and names for the scrolls the tests offer.
        std::filesystem::copy(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "localization",
                              folder_ / "localization", std::filesystem::copy_options::recursive);
        std::ofstream(folder_ / "localization" / "en" / "test_scrolls.json") << R"({"Default": {
            "Scroll_Shield_Name": "Shield", "Scroll_Shield_Desc": "Blocks one hit per area.",
            "Scroll_BerserkLv2_Desc": "Level 2: +20% damage below half health.",
            "Scroll_PhoenixLv3_Desc": "Level 3: revive with 60% health.",
            "Scroll_ShieldLv4_Desc": "Level 4: block two hits per area."}})";
        localization_ = std::make_unique<Engine::Localization>(folder_ / "localization");
        localization_->Initialize("en");
        Localization::QuarnLocalization::SetService(localization_.get());

        preferences_ = std::make_unique<Engine::Preferences>(folder_ / "prefs.db");
        prefsOverride_ = std::make_unique<Network::AppPreferences::Override>(*preferences_);
        keeper_ = &world_.CreateObject("Keeper").AddComponent<Common::GameSaveManager>(
            Content::AppSaveKeeperServices(preferences_.get()));
        keeper_->InitSave();
        auto& app = world_.CreateObject("MainManager").AddComponent<Main::MainManager>();

        ui_.SetScreenSize(backend_.OutputSize());
        ui_.Install();
        renderer_.SetDrawMode(Engine::Renderer::DrawMode::OnRequest);
        renderer_.AddOverlay([this](Engine::RenderBackend& b) { ui_.Draw(b); });
        renderer_.Install();

        Content::RegisterDialogTemplates(templates_);
        Content::RegisterBuyButtonTemplates(templates_);
        Content::RegisterRunPanelTemplates(templates_, &app);
        CountingGameOverPanel::calls = 0;
        templates_.Register("CountingGameOverPanel", [this](Engine::SceneObject& root) {
            Content::BuildGameOverPanel(root, root.AddComponent<CountingGameOverPanel>(),
                                        templates_.Find("UIItem"));
        });

        // The run manager and its panel controller with the run's panel layer, as the run
        // scene builds them from these templates.
        managers_.emplace(world_, &templates_);
        run_ = &managers_->Run();
        manager_ = dynamic_cast<UI::UIManager*>(run_->m_UIManager.Get());

        for (const char* name : {"GetScroll", "GameOver", "ReviveByAD", "ReviveByGem",
                                 "OnLeaveInGame", "EnterLobby"}) {
            listeners_.push_back(std::make_unique<Listener>(Listener{name, &bus_}));
            subscriptions_.Add(Bus().Subscribe(name, listeners_.back().get(), &Listener::On));
        }
        Frame();
    }

    ~RunUiFixture() override {
        // Stops recording first, so events raised by the closing frames no longer reach the
        // listeners.
        subscriptions_.Clear();
        for (int frame = 0; frame < 6; ++frame) {
            Frame();
        }
        // Comes after the last frames, which may still ask for texts, and before the localization
        // member is destroyed.
        Localization::QuarnLocalization::SetService(nullptr);
        std::filesystem::remove_all(folder_);
    }

    static Event::Dispatcher& Bus() { return *Event::Dispatcher::Instance(); }
    Common::GameSave& Save() { return *keeper_->SaveData(); }
    float TimeScale() { return world_.GetTime().timeScale; }

    void Frame() { world_.Step(kFrame); }
    void Frames(int count) {
        // At 60 steps a second, the 30 frames of Settle amount to half a second of stepped time.
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    /// Steps until the panels' openings and closings have played out (fades run on real time).
    void Settle() { Frames(30); }

    /// Writes the next frame to <temp data>/screenshots/<name>.png; whether it was written.
    bool Screenshot(const std::string& name) {
        // Without an open backend nothing is requested, and false tells the caller that there is
        // no picture to check.
        if (!backend_.IsOpen()) {
            return false;
        }
        const std::filesystem::path path = folder_ / "screenshots" / (name + ".png");
        // Only queues the picture; the frame that follows draws and saves it. A result that is
        // absent counts as not saved.
        renderer_.RequestScreenshot(path);
        Frame();
        const bool saved = renderer_.LastScreenshotSaved().value_or(false);
        // Kept for a look by eye when asked for; the temp folder itself goes with the test.
        if (const char* keep = std::getenv("QUARN_RUN_UI_SHOTS"); saved && keep != nullptr) {
            std::filesystem::create_directories(keep);
            // Overwrites an earlier picture of the same name, since copying onto an existing file
            // would otherwise be an error on a repeated run.
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return saved;
    }

    // The bus hands a handler only the event's arguments, so one listener per name remembers which
    // event it stands for.
    struct Listener {
        std::string name;
        RunBusRecorder* recorder;
        void On(Event::EventArgs& args) { recorder->On(args, name); }
    };

    std::filesystem::path folder_;
    // The services outlive the world, whose keeper may still write on its way out.
    std::unique_ptr<Engine::Localization> localization_;
    std::unique_ptr<Engine::Preferences> preferences_;
    std::unique_ptr<Network::AppPreferences::Override> prefsOverride_;
    Engine::World world_;
    Framework::SingletonWorld::Scope scope_{world_};
    Engine::HeadlessDriver driver_{world_, kFrame};
    Engine::Input input_;
    Engine::SdlBackend backend_;
    Engine::FontLibrary fonts_;
    Engine::SpriteLibrary sprites_;
    Engine::UiSystem ui_;
    Engine::Renderer renderer_;
    Engine::TemplateRegistry templates_{world_};
    std::optional<RunManagers> managers_;
    Common::GameSaveManager* keeper_ = nullptr;
    Game::GameManager* run_ = nullptr;
    UI::UIManager* manager_ = nullptr;
    RunBusRecorder bus_;
    std::vector<std::unique_ptr<Listener>> listeners_;

    // Declared last and therefore destroyed first, while the listeners it points to are still
    // alive.
    Quarn::Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Testing
