// Tests of the panel base: fades on real time, hook order, input blocking and destruction.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "PanelFixture.h"
#include "engine/core/LogCapture.h"

namespace Quarn::Testing {
namespace {

using Hooks = std::vector<std::string>;

class UIPanelTest : public PanelFixture {};

// Expected times are the same for both time scales: 0.05 s for the fade alone and 0.2 s when the
// scale-up is waited for as well. Pausing the game must not change them.
TEST_F(UIPanelTest, OpensAndClosesOnRealTimeAlsoWhilePaused) {
    struct Case {
        float timeScale;
        bool scaleOpen;
        double openSeconds;  // until interactable
    };
    const Case cases[] = {
        {1.0f, false, 0.05}, {0.0f, false, 0.05}, {1.0f, true, 0.2}, {0.0f, true, 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "timeScale " << c.timeScale << " scaleOpen " << c.scaleOpen);
        world_.GetTime().timeScale = c.timeScale;
        // A new panel in each round, so the extra frame of a first opening is part of every
        // measurement.
        RecordingPanel& panel = MakePanel(c.scaleOpen);
        // BuildPanel adds no canvas group, so the panel has to supply one itself, even while it is
        // inactive.
        Engine::CanvasGroup& group = *panel.GetCanvasGroup();

        Engine::Task<void> opening = panel.OpenPanel();
        const double opened = RunUntilDone(opening);
        // One frame of first-open wait plus the fade (and the scale-up), give or take a frame.
        EXPECT_GE(opened, c.openSeconds);
        // Three frames are 0.05 s, so the fade alone must end between 0.05 and 0.1 s, and with the
        // scale-up between 0.2 and 0.25 s.
        EXPECT_LE(opened, c.openSeconds + 3 * kFrame);
        EXPECT_FALSE(opening.IsFaulted());
        EXPECT_TRUE(panel.IsOpen());
        EXPECT_FLOAT_EQ(group.Alpha(), 1.0f);
        EXPECT_TRUE(group.interactable);
        EXPECT_TRUE(group.blocksRaycasts);
        driver_.RunFrames(2);  // the scale tween's last step
        EXPECT_FLOAT_EQ(panel.scaleRoot->GetTransform().LocalScale().x, 1.0f);

        panel.ClosePanel();
        EXPECT_FALSE(group.interactable) << "input is refused as soon as the close starts";
        // The fade plus two frames, about 0.083 s; the extra frames cover the rounding of the fade
        // to whole frames.
        driver_.RunSeconds(0.05 + 2 * kFrame);
        EXPECT_FALSE(panel.IsOpen());
        EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);
        EXPECT_FALSE(group.blocksRaycasts);
        EXPECT_EQ(journal_,
                  (Hooks{"OnOpenPanel", "AfterOpenPanel", "OnClosePanel", "AfterClosePanel"}));
        // The journal belongs to the fixture, so the hooks of this round would otherwise be
        // counted in the next.
        journal_.clear();
    }
}

// A first opening waits one frame before it activates the panel or runs a hook. A later one does
// both inside the call to OpenPanel, so code after that call may find the panel open or not,
// depending on its history.
TEST_F(UIPanelTest, TheFirstOpeningShowsAFrameLaterLaterOnesAtOnce) {
    RecordingPanel& panel = MakePanel(false);
    Engine::Task<void> first = panel.OpenPanel();
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_TRUE(journal_.empty());
    Frame();
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_EQ(journal_, Hooks{"OnOpenPanel"});
    EXPECT_FALSE(panel.GetCanvasGroup()->interactable) << "not before the fade has ended";
    RunUntilDone(first);
    panel.ClosePanel();
    driver_.RunSeconds(0.1);
    // Drops the four hooks of the first cycle, so that the next check sees the second opening
    // alone.
    journal_.clear();

    Engine::Task<void> second = panel.OpenPanel();
    EXPECT_TRUE(panel.IsOpen());
    EXPECT_EQ(journal_, Hooks{"OnOpenPanel"});
    // The panel is active already but still transparent: the fade starts from zero and needs
    // frames to move on.
    EXPECT_FLOAT_EQ(panel.GetCanvasGroup()->Alpha(), 0.0f);
    RunUntilDone(second);
}

// A second opening skips the fade's start from zero, so an open panel does not flicker, but the
// body jumps back to a scale of 0.2 and grows again. Both opening hooks run a second time, so code
// in them must bear repetition.
TEST_F(UIPanelTest, OpeningAnOpenPanelKeepsItsAlphaAndReplaysTheScaleAndHooks) {
    RecordingPanel& panel = MakePanel(true);
    Engine::Task<void> first = panel.OpenPanel();
    RunUntilDone(first);
    driver_.RunFrames(2);
    journal_.clear();

    Engine::Task<void> again = panel.OpenPanel();
    EXPECT_FLOAT_EQ(panel.GetCanvasGroup()->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(panel.scaleRoot->GetTransform().LocalScale().x, 0.2f);
    RunUntilDone(again);
    EXPECT_EQ(journal_, (Hooks{"OnOpenPanel", "AfterOpenPanel"}));
}

TEST_F(UIPanelTest, WithoutScaleUpTheScaleRootIsLeftAlone) {
    RecordingPanel& panel = MakePanel(false);
    // A value that is neither the 0.2 a scale-up starts from nor the 1 it ends at, so a stray
    // write of either would show.
    panel.scaleRoot->GetTransform().SetLocalScale(glm::vec3(0.5f));
    Engine::Task<void> opening = panel.OpenPanel();
    RunUntilDone(opening);
    EXPECT_FLOAT_EQ(panel.scaleRoot->GetTransform().LocalScale().x, 0.5f);
}

// Blocking and taking input are separate: during the fade the panel already stops the pointer but
// does not react to it. Tracing the taps gives one behind, none while fading, one on the body,
// none on the backdrop, and one more behind after the close.
TEST_F(UIPanelTest, AnOpenPanelBlocksInputBehindItAndTakesItOnlyOnceOpened) {
    RecordingPanel& panel = MakePanel(false);
    Tap({0, 0});
    EXPECT_EQ(behindClicks_, 1) << "a closed panel lets the pointer through";

    Engine::Task<void> opening = panel.OpenPanel();
    // This frame and the tap's own make two, about 0.033 s, so the 0.05 s fade is still running
    // when the tap arrives.
    Frame();  // now active and blocking, still fading in
    Tap({0, 0});
    EXPECT_EQ(behindClicks_, 1);
    EXPECT_EQ(panel.clicks, 0) << "the panel takes input only once opened";

    RunUntilDone(opening);
    Tap({0, 0});
    Tap({250, 0});  // off the body, on the backdrop, over what lies behind
    EXPECT_EQ(panel.clicks, 1);
    EXPECT_EQ(behindClicks_, 1);

    panel.ClosePanel();
    driver_.RunSeconds(0.1);
    Tap({0, 0});
    EXPECT_EQ(behindClicks_, 2);
    EXPECT_EQ(panel.clicks, 1);
}

// The fade depends on the panel, so destroying it cancels the opening task, and AfterOpenPanel
// does not run. The checks after the destroy read the task and the fixture's journal, not the
// panel, whose reference is dead by then.
TEST_F(UIPanelTest, DestroyedDuringTheFadeInTheOpeningEndsCancelled) {
    RecordingPanel& panel = MakePanel(true);
    Engine::Task<void> opening = panel.OpenPanel();
    driver_.RunFrames(2);  // past the first-open frame, inside the 0.05 s fade
    ASSERT_FALSE(opening.IsDone());
    panel.GetSceneObject().Destroy();
    driver_.RunFrames(3);
    EXPECT_TRUE(opening.IsCancelled());
    EXPECT_EQ(journal_, Hooks{"OnOpenPanel"});
}

// Unlike during the fade, the task ends normally here and leaves a warning. AfterOpenPanel is in
// the journal because it runs when the fade ends, before the scale-up has been waited out.
TEST_F(UIPanelTest, DestroyedDuringTheScaleUpTheOpeningStillEndsWithAWarning) {
    Engine::LogCapture log;
    RecordingPanel& panel = MakePanel(true);
    Engine::Task<void> opening = panel.OpenPanel();
    // Lies between the end of the fade at 0.05 s and the end of the scale-up at 0.2 s, with room
    // for the first-open frame.
    driver_.RunSeconds(0.1);  // fade done, waiting out the scale-up
    ASSERT_FALSE(opening.IsDone());
    panel.GetSceneObject().Destroy();
    driver_.RunFrames(3);
    EXPECT_TRUE(opening.IsDone());
    EXPECT_FALSE(opening.IsFaulted());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "⚠️ OpenPanel 動畫取消"));
    EXPECT_EQ(journal_, (Hooks{"OnOpenPanel", "AfterOpenPanel"}));
}

// Whoever relies on AfterClosePanel gets it even when the panel is destroyed halfway through its
// closing fade.
TEST_F(UIPanelTest, DestroyedWhileClosingItsCloseStillEnds) {
    RecordingPanel& panel = MakePanel(false);
    Engine::Task<void> opening = panel.OpenPanel();
    RunUntilDone(opening);
    panel.ClosePanel();
    // One frame puts the close about 0.017 s into its 0.05 s fade, so the destroy hits it while it
    // is running.
    Frame();
    panel.GetSceneObject().Destroy();
    driver_.RunFrames(5);
    EXPECT_EQ(journal_,
              (Hooks{"OnOpenPanel", "AfterOpenPanel", "OnClosePanel", "AfterClosePanel"}));
}

}  // namespace
}  // namespace Quarn::Testing
