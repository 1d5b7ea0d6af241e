// A headless world with a UI, a bus, a template registry and a recording panel template.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/widgets/Button.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/panels/UIPanel.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Testing {

/// A panel that writes each hook it runs into a journal.
class RecordingPanel : public UI::UIPanel {
public:
    // Shared by the panels of a fixture, so their hooks appear in one order. While it is null,
    // hooks run without being recorded.
    std::vector<std::string>* journal = nullptr;
    int clicks = 0;

protected:
    void OnOpenPanel() override { Note("OnOpenPanel"); }
    void AfterOpenPanel() override { Note("AfterOpenPanel"); }
    void OnClosePanel() override { Note("OnClosePanel"); }
    void AfterClosePanel() override { Note("AfterClosePanel"); }

private:
    void Note(const char* hook) {
        if (journal != nullptr) {
            journal->push_back(hook);
        }
    }
};

/// Records the loading icon events of the bus in order.
struct LoadingIconListener {
    // Entries carry the bus's own event names, so a test can compare the whole list and catch a
    // missing, doubled or swapped event.
    std::vector<std::string> events;
    void OnShow(Event::EventArgs&) { events.push_back("ShowLoadingIcon"); }
    void OnHide(Event::EventArgs&) { events.push_back("HideLoadingIcon"); }
};

// Members refer to one another, so their order of declaration matters: the world comes first and
// what uses it follows.
class PanelFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // ui_ keeps to the world, input, fonts and sprites passed to it here, so these four are
    // declared above it and are built first.
    PanelFixture()
        : sprites_(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "sprites"),
          ui_(world_, input_, fonts_, sprites_) {
        // Tap relies on this size: its offset is half of it.
        ui_.SetScreenSize({1080, 1920});
        ui_.Install();
        Engine::SceneObject& canvasObject = world_.CreateObject("Canvas");
        canvasObject.AddComponent<Engine::Canvas>();
        root_ = canvasObject.GetComponent<Engine::RectTransform>();

        // Something to click behind the panels, where the panels' own button also sits.
        Engine::SceneObject& behind = world_.CreateObject("Behind", &canvasObject);
        // Larger than the 400 by 400 body of a panel and centred like it. At (250, 0) a tap is
        // inside this one's half width of 300 but outside the body's 200, so it tests the backdrop
        // alone.
        behind.AddComponent<Engine::RectTransform>().SetSizeDelta({600, 600});
        behind.AddComponent<Engine::Image>();
        behind.AddComponent<Engine::Button>().onClick.Add([this] { ++behindClicks_; });

        // Created after Behind and so a later sibling, which puts panels in front of it for
        // drawing and for the pointer.
        panelParent_ = &world_.CreateObject("Panels", &canvasObject);
        panelParent_->AddComponent<Engine::RectTransform>().StretchToParent();

        // The builder fills the root it is given. It captures the fixture, whose journal and world
        // it needs, so the registry must not be used beyond the fixture's life.
        templates_.Register("RecordingPanel",
                            [this](Engine::SceneObject& root) { BuildPanel(root, false); });
        templates_.Register("ScalingPanel",
                            [this](Engine::SceneObject& root) { BuildPanel(root, true); });

        subscriptions_.Add(bus_.Subscribe("ShowLoadingIcon", &icon_, &LoadingIconListener::OnShow));
        subscriptions_.Add(bus_.Subscribe("HideLoadingIcon", &icon_, &LoadingIconListener::OnHide));
        Frame();
    }

    // Unsubscribes while the listener and the bus both still exist; the bus was given the
    // listener's address.
    ~PanelFixture() override { subscriptions_.Clear(); }

    /// A closed (inactive) full-screen panel with a clickable body that scaleRoot points at.
    void BuildPanel(Engine::SceneObject& root, bool scaleOpen) {
        root.AddComponent<Engine::RectTransform>().StretchToParent();
        // Fills the screen and so catches taps that miss the body, which keeps them from what lies
        // behind an open panel.
        root.AddComponent<Engine::Image>();
        auto& panel = root.AddComponent<RecordingPanel>();
        Engine::SceneObject& body = world_.CreateObject("Body", &root);
        auto& bodyRect = body.AddComponent<Engine::RectTransform>();
        bodyRect.SetSizeDelta({400, 400});
        body.AddComponent<Engine::Image>();
        // Holding the panel by reference works because the button sits on a child of the panel's
        // object and goes with it.
        body.AddComponent<Engine::Button>().onClick.Add([&panel] { ++panel.clicks; });
        panel.journal = &journal_;
        panel.scaleOpen = scaleOpen;
        panel.scaleRoot = &bodyRect;
        // Comes last, after the components are in place. Loaded panels start closed because of
        // this line, and the first opening has to activate them.
        root.SetActive(false);
    }

    /// A panel made at once from a template, under the panels' parent.
    RecordingPanel& MakePanel(bool scaleOpen) {
        // Goes round the registry and the loader, so tests of the panel itself do not depend on
        // either and get the panel without waiting a frame.
        Engine::SceneObject& root = world_.CreateObject("Panel", panelParent_);
        BuildPanel(root, scaleOpen);
        return *root.GetComponent<RecordingPanel>();
    }

    void Frame() { world_.Step(kFrame); }
    /// Steps until the task is done (at most a second); returns the real seconds it took.
    double RunUntilDone(const Engine::Task<void>& task) {
        // Unscaled time goes on at a time scale of zero, so the measured length is right for a
        // paused game too.
        const double start = world_.GetTime().unscaledTime;
        driver_.RunUntil([&task] { return task.IsDone(); }, 60);
        return world_.GetTime().unscaledTime - start;
    }
    // Takes a point measured from the middle of the canvas: (0, 0) becomes screen point (540, 960)
    // and (250, 0) becomes (790, 960). The click is only queued, and the frame that follows
    // delivers it, so each tap also moves fades on by 1/60 s.
    void Tap(glm::vec2 canvasPoint) {
        input_.QueueClick(canvasPoint + glm::vec2(540.0f, 960.0f));
        Frame();
    }

    Engine::World world_;
    // Has to be in place before the next member asks for the dispatcher, which then belongs to
    // this world.
    Framework::SingletonWorld::Scope scope_{world_};
    Event::Dispatcher& bus_ = *Event::Dispatcher::Instance();
    Engine::HeadlessDriver driver_{world_, kFrame};
    Engine::Input input_;
    Engine::FontLibrary fonts_;
    Engine::SpriteLibrary sprites_;
    Engine::UiSystem ui_;
    Engine::TemplateRegistry templates_{world_};
    Engine::RectTransform* root_ = nullptr;
    Engine::SceneObject* panelParent_ = nullptr;
    std::vector<std::string> journal_;
    LoadingIconListener icon_;
    int behindClicks_ = 0;

    // Declared last and so destroyed first, before the listener and the bus it refers to.
    Quarn::Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Testing
