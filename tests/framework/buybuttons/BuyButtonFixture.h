// A headless world with a save, dialogs, a small localization and a bus recorder, for the buy
// buttons and the product reward.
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
#include "content/templates/BuyButtonTemplate.h"
#include "content/templates/DialogTemplates.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/Localization.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "framework/attributes/ResourceEventReporter.h"
#include "framework/buybuttons/UIBuyButton.h"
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

/// Records the bus events a press sends; "ShowAD" keeps its callback so a test can finish the
/// advertisement.
struct BuyBusRecorder {
    // One entry for each event in order of arrival, across all four kinds, so a test can check the
    // sequence as well as the contents.
    std::vector<std::string> names;
    std::vector<std::string> toasts;
    std::vector<std::string> products;
    std::vector<std::function<void()>> adCallbacks;
    int refreshes = 0;

    void OnToast(Event::EventArgs& args) {
        names.push_back("Toast");
        // The pointer form of any_cast gives null on a wrong type where the reference form would
        // throw. The type must match exactly: text sent as a const char pointer is recorded as
        // "<bad>".
        const auto* text = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
        toasts.push_back(text != nullptr ? *text : "<bad>");
    }
    void OnShowAD(Event::EventArgs& args) {
        names.push_back("ShowAD");
        // Accepts exactly one argument holding a std::function<void()>; a bare lambda put into the
        // any would not match.
        const auto* callback =
            args.size() == 1 ? std::any_cast<std::function<void()>>(&args[0]) : nullptr;
        // A bad payload still adds an empty function, so this list keeps one entry for each
        // "ShowAD". Test an entry before calling it.
        adCallbacks.push_back(callback != nullptr ? *callback : std::function<void()>());
    }
    void OnRefresh(Event::EventArgs&) {
        names.push_back("UpdateCurrencyButtonText");
        ++refreshes;
    }
    void OnGetProduct(Event::EventArgs& args) {
        names.push_back("OnGetProduct");
        const auto* key = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
        products.push_back(key != nullptr ? *key : "<bad>");
    }
};

/// One logged resource change.
struct ResourceChange {
    Log::ResourceFlow flow;
    std::string item;
    float amount;
    std::string reason;
};

class BuyButtonFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Builds the world from the outside in: files and services first, then templates and dialogs,
    // then the save, and last the canvas and the bus recorder. The folder name joins the process
    // id and a counter, so neither parallel runs nor tests within one run share files.
    BuyButtonFixture()
        : folder_(std::filesystem::temp_directory_path() /
                  ("quarn-buybuttons-" + std::to_string(::getpid()) + "-" +
                   std::to_string(counter_++))),
          sprites_(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites"),
          ui_(world_, input_, fonts_, sprites_) {
        std::filesystem::create_directories(folder_ / "localization");
        // Holds just a small set of English texts. The stream closes with this statement, before
        // Initialize reads the folder.
        std::ofstream(folder_ / "localization" / "en.json") << R"({"Default": {
            "Common_Free": "Free", "Common_CurrencyNotEnough": "Not enough",
            "Store_AdSuccess": "Thanks", "Common_YouGet": "You get", "Common_OK": "OK",
            "Common_Cancel": "Cancel", "Common_Confirm": "Confirm",
            "Common_BuyDoubleCheck_Title": "Sure?", "Common_BuyDoubleCheck_Content": "Spend?",
            "Common_NoMoreHint": "Do not ask again"}})";
        localization_ = std::make_unique<Engine::Localization>(folder_ / "localization");
        localization_->Initialize("en");
        Localization::QuarnLocalization::SetService(localization_.get());

        preferences_ = std::make_unique<Engine::Preferences>(folder_ / "prefs.db");
        // Sends the application's preferences to the file in the test folder for as long as the
        // override lives.
        prefsOverride_ = std::make_unique<Network::AppPreferences::Override>(*preferences_);

        ui_.SetScreenSize({1080, 1920});
        ui_.Install();
        Content::RegisterDialogTemplates(templates_);
        Content::RegisterBuyButtonTemplates(templates_);
        Engine::SceneObject& dialogs = world_.CreateObject("DialogManager");
        // The manager's fields are filled by hand here, before the first frame steps the world.
        auto& manager = dialogs.AddComponent<Dialog::DialogManager>();
        manager.dialogPrefab = "UIDialog";
        manager.toastPrefab = "Toast";
        manager.tooltipPrefab = "UITooltip";
        dialogCanvas_ = &Content::BuildDialogCanvas(world_);
        manager.canvas = dialogCanvas_;
        manager.templates = &templates_;

        // The sink is shared by the process, so the one it replaces is kept for the destructor.
        // The texts are copied because a string_view need not outlive the call.
        previousSink_ = Framework::ResourceEventReporter::SetSink(
            [this](Log::ResourceFlow flow, std::string_view item, float amount,
                   std::string_view reason) {
                changes_.push_back({flow, std::string(item), amount, std::string(reason)});
            });
        keeper_ = &world_.CreateObject("Keeper").AddComponent<Common::GameSaveManager>(
            Content::AppSaveKeeperServices(preferences_.get()));
        // Comes after the sink is set, so changes logged while the save is made land in changes_
        // and are dropped at the end of the constructor.
        keeper_->InitSave();

        Engine::SceneObject& canvas = world_.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        canvas_ = &canvas;

        auto& bus = Bus();
        subscriptions_.Add(bus.Subscribe("Toast", &recorder_, &BuyBusRecorder::OnToast));
        subscriptions_.Add(bus.Subscribe("ShowAD", &recorder_, &BuyBusRecorder::OnShowAD));
        subscriptions_.Add(
            bus.Subscribe("UpdateCurrencyButtonText", &recorder_, &BuyBusRecorder::OnRefresh));
        subscriptions_.Add(
            bus.Subscribe("OnGetProduct", &recorder_, &BuyBusRecorder::OnGetProduct));
        // The answer to the double check is kept for the class, not for a button. It is cleared
        // here and again in the destructor so that no test inherits it.
        BuyButton::UIBuyButton::ResetNoMoreDoubleCheck();
        Frame();
        // Last step, after the first frame: a test begins with an empty list and sees only its own
        // changes.
        changes_.clear();
    }

    ~BuyButtonFixture() override {
        // Let pending pop-ups finish while their templates still exist.
        Frames(3);
        // From here on, everything that outlives the fixture lets go of it. The bus drops the
        // recorder, the localization loses a service about to be destroyed, and the sink that
        // captured this is replaced. The preferences override ends before the folder is removed.
        subscriptions_.Clear();
        BuyButton::UIBuyButton::ResetNoMoreDoubleCheck();
        Localization::QuarnLocalization::SetService(nullptr);
        Framework::ResourceEventReporter::SetSink(previousSink_);
        prefsOverride_.reset();
        std::filesystem::remove_all(folder_);
    }

    static Event::Dispatcher& Bus() { return *Event::Dispatcher::Instance(); }
    Common::GameSave& Save() { return *keeper_->SaveData(); }
    /// Sets a logged save currency (with a reason, as every change of one must).
    void SetCurrency(const std::string& name, std::int64_t value) {
        Save().SetValue(name, value, "Test");
    }

    /// A new button under the canvas, started.
    BuyButton::UIBuyButton& MakeButton() {
        Engine::SceneObject& object =
            Content::BuildBuyButton(*canvas_, "Button" + std::to_string(buttons_++));
        Frame();
        return *object.GetComponent<BuyButton::UIBuyButton>();
    }

    void Frame() { world_.Step(kFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    /// Every dialog on screen, oldest first.
    std::vector<Dialog::UIDialog*> Dialogs() {
        return dialogCanvas_->GetComponentsInChildren<Dialog::UIDialog>();
    }
    /// Presses slot i of a dialog (the slot's own click handling runs, as a player's would).
    static void PressDialogButton(Dialog::UIDialog& dialog, std::size_t slot) {
        ASSERT_LT(slot, dialog.buyButtons.size());
        ASSERT_TRUE(dialog.buyButtons[slot]);
        dialog.buyButtons[slot]->Click();
    }

    // Shared by all fixtures in the process, unlike buttons_, which starts at 0 for each test.
    static inline int counter_ = 0;
    std::filesystem::path folder_;
    // The order of these members matters. The scope, driver, UI system and templates take the
    // world by reference, and the UI system also takes the input, fonts and sprites, so those are
    // declared first. Destruction runs in reverse, and the world outlives them.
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
    // Declared after preferences_, which it refers to, so it is also destroyed before it.
    std::unique_ptr<Network::AppPreferences::Override> prefsOverride_;
    // This pointer and the two canvases below belong to the world and are not freed here.
    Common::GameSaveManager* keeper_ = nullptr;
    Engine::SceneObject* canvas_ = nullptr;
    Engine::SceneObject* dialogCanvas_ = nullptr;
    BuyBusRecorder recorder_;
    Framework::ResourceEventReporter::Sink previousSink_;
    std::vector<ResourceChange> changes_;
    int buttons_ = 0;

    // Declared after recorder_, so the subscriptions end before the object they call.
    Quarn::Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Testing
