// Tests of the panel loader: lazy loading, reuse, release, loading icon and failed templates.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PanelFixture.h"
#include "engine/core/LogCapture.h"
#include "framework/panels/PanelControllerBase.h"

namespace Quarn::Testing {
namespace {

using Events = std::vector<std::string>;

// A hub with one panel field, loaded the way the game's hubs load theirs.
class TestController : public Framework::PanelControllerBase {
public:
    // The loader gets this field by reference and looks here for a panel to reuse. A Ref turns
    // false once its object is destroyed, so a dead panel is not mistaken for a loaded one.
    Engine::Ref<RecordingPanel> panel;
    // Counts new panels only: a reused panel does not pass through the setter again.
    int setterCalls = 0;

    void SetParent(Engine::SceneObject* parent) { panelParent = parent; }
    // The loader stores a new panel through the setter instead of writing the field itself. The
    // setter captures this, so it must not run once the controller has been destroyed, which can
    // happen while the task is still waiting.
    Engine::Task<RecordingPanel*> GetPanel(std::string key, bool showLoading) {
        return LoadPanel<RecordingPanel>(
            panel,
            [this](RecordingPanel* made) {
                panel = made;
                ++setterCalls;
            },
            std::move(key), showLoading);
    }
};

// The fixture base is built first, so the template registry and the panels' parent exist when the
// controller is wired to them.
class PanelControllerBaseTest : public PanelFixture {
protected:
    PanelControllerBaseTest() {
        Engine::SceneObject& hub = world_.CreateObject("Hub");
        // The scene object owns the controller; this pointer is good only as long as the hub
        // lives.
        controller_ = &hub.AddComponent<TestController>();
        controller_->templates = &templates_;
        controller_->SetParent(panelParent_);
    }

    // Steps at most 60 frames, one second. A null result can mean a failed load or one that did
    // not end, and the check on IsDone tells them apart. Result is read only from a finished task.
    RecordingPanel* Load(const std::string& key = "RecordingPanel", bool showLoading = true) {
        Engine::Task<RecordingPanel*> load = controller_->GetPanel(key, showLoading);
        driver_.RunUntil([&load] { return load.IsDone(); }, 60);
        EXPECT_TRUE(load.IsDone());
        return load.IsDone() ? load.Result() : nullptr;
    }

    TestController* controller_ = nullptr;
};

// Both rounds run on the same controller, so each must leave it as it found it: the release at the
// end makes the second round load a new panel instead of reusing the first.
TEST_F(PanelControllerBaseTest, APanelIsLoadedOnceThenReused) {
    for (const bool showLoading : {true, false}) {
        SCOPED_TRACE(showLoading ? "with the loading icon" : "without it");
        icon_.events.clear();
        Engine::Task<RecordingPanel*> load = controller_->GetPanel("RecordingPanel", showLoading);
        // No frame has run yet, so the event must come from the call to GetPanel itself.
        EXPECT_EQ(icon_.events, showLoading ? Events{"ShowLoadingIcon"} : Events{})
            << "the icon goes up before the asynchronous instantiation";
        driver_.RunUntil([&load] { return load.IsDone(); }, 60);
        RecordingPanel* made = load.Result();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(icon_.events,
                  showLoading ? (Events{"ShowLoadingIcon", "HideLoadingIcon"}) : Events{});
        EXPECT_EQ(controller_->panel.Get(), made);
        EXPECT_EQ(controller_->setterCalls, 1);
        EXPECT_EQ(made->GetSceneObject().Parent(), panelParent_);
        EXPECT_EQ(panelParent_->GetChild(panelParent_->ChildCount() - 1), &made->GetSceneObject())
            << "drawn on top of its siblings";
        EXPECT_FALSE(made->IsOpen()) << "loading does not open";

        icon_.events.clear();
        EXPECT_EQ(Load("RecordingPanel", showLoading), made);
        // A first load leaves the panel inactive, as its template made it; the second request is
        // what activates it.
        EXPECT_TRUE(made->GetSceneObject().ActiveSelf()) << "a reused panel is activated";
        EXPECT_TRUE(icon_.events.empty());
        EXPECT_EQ(controller_->setterCalls, 1);
        EXPECT_EQ(controller_->LoadedPanelInstances().size(), 1u);

        Event::EventArgs none;
        controller_->ReleaseAllPanels(none);
        // Reset so that the next round can again expect exactly one call.
        controller_->setterCalls = 0;
        Frame();
    }
}

// The release takes event arguments, like a bus handler, and must work whatever they carry. It
// leaves the hub's field pointing at the old panel, so the next load has to notice that this panel
// is gone and not just that the field was once filled.
TEST_F(PanelControllerBaseTest, ReleasedPanelsAreDestroyedAndLoadedAfreshNextTime) {
    RecordingPanel* first = Load();
    ASSERT_NE(first, nullptr);
    // Follows the life of the first panel. The raw pointer beside it is used for comparing
    // addresses only and is not followed after the release.
    Engine::Ref<RecordingPanel> firstRef(first);

    Event::EventArgs ignored{42};
    controller_->ReleaseAllPanels(ignored);
    EXPECT_TRUE(controller_->LoadedPanelInstances().empty());
    EXPECT_EQ(controller_->panel.Get(), first) << "the hub's own field is the hub's to clear";

    // Even in the same frame, a released panel counts as gone.
    RecordingPanel* second = Load();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(firstRef) << "released panels are destroyed";
    EXPECT_NE(second, first);
    EXPECT_EQ(controller_->setterCalls, 2);
    EXPECT_EQ(controller_->LoadedPanelInstances().size(), 1u);
}

// A panel destroyed from elsewhere stays in the list as a null entry and is not dropped by itself.
// The release has to skip such entries and still end with an empty list.
TEST_F(PanelControllerBaseTest, ReleasingAnEmptyOrDeadListOnlyEmptiesIt) {
    Event::EventArgs none;
    controller_->ReleaseAllPanels(none);
    EXPECT_TRUE(controller_->LoadedPanelInstances().empty());

    RecordingPanel* made = Load();
    ASSERT_NE(made, nullptr);
    made->GetSceneObject().Destroy();
    Frame();
    EXPECT_EQ(controller_->LoadedPanelInstances(), std::vector<Engine::SceneObject*>{nullptr});
    controller_->ReleaseAllPanels(none);
    EXPECT_TRUE(controller_->LoadedPanelInstances().empty());
}

// Three ways to fail: a key that was not registered, a builder that throws, and one that builds an
// object without the requested panel. They share one outcome: a null result, an error in the log
// and the icon taken down.
TEST_F(PanelControllerBaseTest, ATemplateThatCannotBeMadeGivesNullAndAClearError) {
    templates_.Register("Throwing",
                        [](Engine::SceneObject&) { throw std::runtime_error("broken template"); });
    templates_.Register("NoPanel", [](Engine::SceneObject&) {});
    for (const char* key : {"Missing", "Throwing", "NoPanel"}) {
        SCOPED_TRACE(key);
        // Made anew in each round, so an error logged for one key cannot satisfy the check for the
        // next.
        Engine::LogCapture log;
        icon_.events.clear();
        EXPECT_EQ(Load(key), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "❌ 無法載入面板 Quarn::Testing::"));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "RecordingPanel"));
        EXPECT_EQ(icon_.events, (Events{"ShowLoadingIcon", "HideLoadingIcon"}))
            << "a failed load still takes its icon down";
        // The field stays empty after a failure, so a later request tries again instead of reusing
        // something half made.
        EXPECT_EQ(controller_->setterCalls, 0);
        EXPECT_FALSE(controller_->panel);
    }
    // The game goes on: a good template still loads.
    EXPECT_NE(Load(), nullptr);
}

// The task has to end with null, not hang, and the icon has to go down although its controller is
// gone. controller_ dangles after the destroy, so the rest of the test leaves it alone.
TEST_F(PanelControllerBaseTest, AControllerDestroyedDuringALoadLeavesNoPanelBehind) {
    Engine::Task<RecordingPanel*> load = controller_->GetPanel("RecordingPanel", true);
    controller_->GetSceneObject().Destroy();
    driver_.RunFrames(3);
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Result(), nullptr);
    EXPECT_EQ(icon_.events, (Events{"ShowLoadingIcon", "HideLoadingIcon"}));
    // The argument includes inactive objects. A freshly made panel is inactive, so without it a
    // leftover would go unnoticed.
    EXPECT_EQ(panelParent_->GetComponentInChildren<RecordingPanel>(true), nullptr);
}

TEST_F(PanelControllerBaseTest, ALoadedPanelOpensAndClosesThroughItsBase) {
    RecordingPanel* made = Load();
    ASSERT_NE(made, nullptr);
    // A time scale of zero stops scaled time, so the opening can finish only if it runs on real
    // time.
    world_.GetTime().timeScale = 0.0f;
    Engine::Task<void> opening = made->OpenPanel();
    RunUntilDone(opening);
    EXPECT_TRUE(made->IsOpen());
    made->ClosePanel();
    // A tenth of a second is six frames, twice the 0.05 s of the closing fade.
    driver_.RunSeconds(0.1);
    EXPECT_FALSE(made->IsOpen());
    EXPECT_EQ(journal_, (std::vector<std::string>{"OnOpenPanel", "AfterOpenPanel", "OnClosePanel",
                                                  "AfterClosePanel"}));
}

}  // namespace
}  // namespace Quarn::Testing
