// A headless 1080x1920 world with the pop-up canvas, the dialog manager, a save, a small
// localization and a recorder of the loading icon, for dialogs, toasts, tooltips and item views.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/SaveKeeperWiring.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/templates/DialogTemplates.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/async/Task.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/Localization.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/widgets/Button.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/AppPreferences.h"
#include "framework/save/GameSave.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Testing {

/// Records the bus's loading icon events in order.
struct LoadingIconRecorder {
    std::vector<std::string> events;
    void OnShow(Event::EventArgs&) { events.push_back("Show"); }
    void OnHide(Event::EventArgs&) { events.push_back("Hide"); }
};

class DialogFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    DialogFixture()
        : folder_(
              std::filesystem::temp_directory_path() /
              ("quarn-dialogs-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))),
          sprites_(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites"),
          ui_(world_, input_, fonts_, sprites_) {
        std::filesystem::create_directories(folder_ / "localization");
        std::ofstream(folder_ / "localization" / "en.json") << R"({"Default": {
            "Common_HoldAmount": "Held: {0}", "Common_Free": "Free",
            "Pet_Cat": "Cat", "PetDesc_Cat": "A quick cat", "PetSkill_Cat": "Crit {0}",
            "Currency_Gold": "Gold", "Currency_Gold_Desc": "Shiny coins"}})";
        localization_ = std::make_unique<Engine::Localization>(folder_ / "localization");
        localization_->Initialize("en");
        Localization::QuarnLocalization::SetService(localization_.get());
        preferences_ = std::make_unique<Engine::Preferences>(folder_ / "prefs.db");
        prefsOverride_ = std::make_unique<Network::AppPreferences::Override>(*preferences_);

        ui_.SetScreenSize({1080, 1920});
        ui_.Install();
        Content::RegisterDialogTemplates(templates_);

        // A scene canvas below the pop-ups, to hold anchors and things to press.
        Engine::SceneObject& sceneCanvas = world_.CreateObject("SceneCanvas");
        // Sorted high on purpose, and made first: the pop-ups must still lie above it.
        sceneCanvas.AddComponent<Engine::Canvas>().sortingOrder = 100;
        sceneCanvas_ = &sceneCanvas;
        Engine::SceneObject& behind = world_.CreateObject("Behind", &sceneCanvas);
        behind.AddComponent<Engine::RectTransform>().StretchToParent();
        behind.AddComponent<Engine::Image>();
        behind.AddComponent<Engine::Button>().onClick.Add([this] { ++behindClicks_; });

        // Wired as the start scene wires it: the canvas under the manager's own object.
        Engine::SceneObject& object = world_.CreateObject("DialogManager");
        manager_ = &object.AddComponent<Dialog::DialogManager>();
        dialogCanvas_ = &Content::BuildDialogCanvas(object);
        manager_->dialogPrefab = "UIDialog";
        manager_->toastPrefab = "Toast";
        manager_->tooltipPrefab = "UITooltip";
        manager_->canvas = dialogCanvas_;
        manager_->templates = &templates_;
        manager_->input = &input_;

        keeper_ = &world_.CreateObject("Keeper").AddComponent<Common::GameSaveManager>(
            Content::AppSaveKeeperServices(preferences_.get()));
        keeper_->InitSave();

        subscriptions_.Add(
            Bus().Subscribe("ShowLoadingIcon", &icon_, &LoadingIconRecorder::OnShow));
        subscriptions_.Add(
            Bus().Subscribe("HideLoadingIcon", &icon_, &LoadingIconRecorder::OnHide));
        Frame();
    }

    ~DialogFixture() override {
        subscriptions_.Clear();
        Localization::QuarnLocalization::SetService(nullptr);
        prefsOverride_.reset();
        std::filesystem::remove_all(folder_);
    }

    static Event::Dispatcher& Bus() { return *Event::Dispatcher::Instance(); }
    Common::GameSave& Save() { return *keeper_->SaveData(); }

    void Frame() { world_.Step(kFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    /// Steps until the task has finished (at most two seconds of frames).
    template <class T>
    void Run(const Engine::Task<T>& task) {
        driver_.RunUntil([&task] { return task.IsDone(); }, 120);
        ASSERT_TRUE(task.IsDone());
    }
    /// Steps until the task has finished and gives its result; fails the test on an error.
    template <class T>
    T Await(Engine::Task<T>& task) {
        Run(task);
        EXPECT_FALSE(task.IsFaulted());
        return task.IsFaulted() ? T{} : task.Result();
    }
    /// A tap at a point of canvas space (origin at the screen centre, y up).
    void Tap(glm::vec2 canvasPoint) {
        input_.QueueClick(canvasPoint + glm::vec2(540.0f, 960.0f));
        Frame();
    }
    /// A small element of the scene canvas at a canvas point, to anchor tooltips on.
    Engine::SceneObject& Anchor(glm::vec2 canvasPoint) {
        Engine::SceneObject& anchor = world_.CreateObject("Anchor", sceneCanvas_);
        auto& rect = anchor.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta({80.0f, 80.0f});
        rect.SetAnchoredPosition(canvasPoint);
        return anchor;
    }
    /// The live objects under the pop-up canvas that carry a T.
    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> live;
        for (T* found : dialogCanvas_->GetComponentsInChildren<T>(true)) {
            if (!found->GetSceneObject().IsDestroyed()) {
                live.push_back(found);
            }
        }
        return live;
    }

    static inline int counter_ = 0;
    std::filesystem::path folder_;
    Engine::World world_;
    Framework::SingletonWorld::Scope scope_{world_};
    Engine::HeadlessDriver driver_{world_, kFrame};
    Engine::Input input_;
    Engine::FontLibrary fonts_;
    Engine::SpriteLibrary sprites_;
    Engine::UiSystem ui_;
    Engine::TemplateRegistry templates_{world_};
    std::unique_ptr<Engine::Localization> localization_;
    std::unique_ptr<Engine::Preferences> preferences_;
    std::unique_ptr<Network::AppPreferences::Override> prefsOverride_;
    Common::GameSaveManager* keeper_ = nullptr;
    Dialog::DialogManager* manager_ = nullptr;
    Engine::SceneObject* sceneCanvas_ = nullptr;
    Engine::SceneObject* dialogCanvas_ = nullptr;
    LoadingIconRecorder icon_;
    int behindClicks_ = 0;  // presses that reached the scene under the pop-ups

    Quarn::Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Testing
