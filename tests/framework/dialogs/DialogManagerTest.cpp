// Tests of the manager's toasts, tooltips and loading-icon framing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/dialogs/Toast.h"
#include "framework/dialogs/UITooltip.h"
#include "tests/framework/dialogs/DialogFixture.h"

namespace Quarn::Testing {
namespace {

using Dialog::Toast;
using Dialog::UITooltip;
using Engine::LogLevel;

// These tests drive toasts, tooltips and the loading icon through a headless world that moves only
// when a frame is stepped. A manager call hands back a task, and a test steps frames until that
// task is done before it looks at the objects under the pop-up canvas. Requests made without a
// frame between them therefore overlap, which several tests rely on. The two helpers read the live
// state afresh, because toasts and tooltips are destroyed while a test runs and a kept pointer
// would go stale.
class DialogManagerTest : public DialogFixture {
protected:
    /// Real seconds until no toast is left (at most five).
    double SecondsUntilNoToast() {
        // Unscaled time is read, so the result stays in real seconds whatever time scale a test
        // has set. The 300 steps of 1/60 s are the limit: a toast that never ends gives about 5
        // here rather than a failure, and the caller's own check must catch it.
        const double start = world_.GetTime().unscaledTime;
        driver_.RunUntil([this] { return Live<Toast>().empty(); }, 300);
        return world_.GetTime().unscaledTime - start;
    }
    UITooltip* Tooltip() {
        Engine::SceneObject* current = manager_->CurrentTooltip();
        return current != nullptr ? current->GetComponent<UITooltip>() : nullptr;
    }
};

// All three toasts are requested before the first frame. The newest rests at 100 and each later
// toast pushes the older ones up by 130, so "one" ends at 100 + 2 * 130 = 360.
TEST_F(DialogManagerTest, ThreeToastsStackWithTheOldestHighest) {
    auto a = manager_->Toast("one");
    auto b = manager_->Toast("two");
    auto c = manager_->Toast("three");
    Run(a);
    Run(b);
    Run(c);
    std::vector<Toast*> toasts = Live<Toast>();
    ASSERT_EQ(toasts.size(), 3u);
    const float targets[] = {360.0f, 230.0f, 100.0f};
    const char* texts[] = {"one", "two", "three"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(toasts[i]->targetY, targets[i]) << texts[i];
        EXPECT_EQ(toasts[i]->m_toastText->GetText(), texts[i]);
    }
    // The target height is set before the body gets there. After 0.6 s the move is over, and the
    // toasts are still well within their life of about 1.95 s.
    driver_.RunSeconds(0.6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(toasts[i]->m_toastBody->AnchoredPosition().y, targets[i], 0.01f) << texts[i];
    }
    EXPECT_EQ(manager_->ToastCount(), 3u);
    SecondsUntilNoToast();
    EXPECT_EQ(manager_->ToastCount(), 0u) << "ended toasts no longer take the push";
}

// A toast can end by two clocks: its own course in real time, or a fallback after 2.5 s of game
// time. At scale 2 the fallback comes due after 2.5 / 2 = 1.25 real seconds, before the course is
// through; at scale 0 game time stands still and only the course can end it.
TEST_F(DialogManagerTest, AToastRunsOnRealTimeWithAFallbackOnGameTime) {
    struct Case {
        float timeScale;
        double seconds;  // real seconds the toast lives
    };
    const Case cases[] = {
        {0.0f, 1.95},  // paused: the whole course, the fallback never comes
        {1.0f, 1.95},  // the course ends before the 2.5 s fallback
        {2.0f, 1.25},  // game time runs double: the fallback at 2.5 s of it comes first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        world_.GetTime().timeScale = c.timeScale;
        auto task = manager_->Toast("hello");
        Run(task);
        ASSERT_EQ(Live<Toast>().size(), 1u);
        Engine::CanvasGroup* group =
            Live<Toast>()[0]->GetSceneObject().GetComponent<Engine::CanvasGroup>();
        driver_.RunSeconds(0.5);
        EXPECT_EQ(group->Alpha(), 1.0f) << "faded in after 0.1 s";
        // The half second already stepped is added back. The frames spent in Run are not counted,
        // which the tolerance of 0.05 s, three frames, has room for.
        const double lived = 0.5 + SecondsUntilNoToast();
        EXPECT_NEAR(lived, c.seconds, 0.05);
        world_.GetTime().timeScale = 1.0f;
    }
}

TEST_F(DialogManagerTest, AToastEndsOnceWhenBothRoadsComeDue) {
    world_.GetTime().timeScale = 2.0f;  // the fallback first, then the real-time course
    // The toast is made straight from its template, without the manager, so that the end callback
    // is the test's own and can count its calls.
    Engine::SceneObject* made = templates_.Find("Toast")->Instantiate(world_, dialogCanvas_);
    ASSERT_NE(made, nullptr);
    Toast* toast = made->GetComponent<Toast>();
    ASSERT_NE(toast, nullptr);
    int ends = 0;
    toast->Show("twice?", [&ends] { ++ends; });
    // Three real seconds reach past both ends, the fallback at 1.25 s and the course at about 1.95
    // s, so a second call would show up in the count.
    driver_.RunSeconds(3.0);
    EXPECT_EQ(ends, 1);
}

TEST_F(DialogManagerTest, TheToastBusEventShowsItsTextAndAnEmptyTextIsAnError) {
    Engine::LogCapture log;
    Bus().Dispatch("Toast", Event::EventArgs{std::string()});
    // A dispatch gives no task to wait for, so a few frames are stepped instead.
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(Live<Toast>().empty());
    EXPECT_TRUE(icon_.events.empty()) << "nothing was made";

    Bus().Dispatch("Toast", Event::EventArgs{std::string("Saved")});
    Frames(3);
    ASSERT_EQ(Live<Toast>().size(), 1u);
    EXPECT_EQ(Live<Toast>()[0]->m_toastText->GetText(), "Saved");
}

TEST_F(DialogManagerTest, EveryCreationIsFramedByTheLoadingIconAlsoWhenItFails) {
    Engine::SceneObject& anchor = Anchor({0.0f, 0.0f});
    struct Case {
        const char* name;
        std::function<Engine::Task<void>()> start;
        bool fails;
    };
    // Show yields a dialog pointer, so this coroutine wraps it to fit the table's Task<void>. Its
    // captures live in the lambda object, and the copy in the table keeps them alive until the
    // task is done.
    auto dialog = [this]() -> Engine::Task<void> {
        auto shown = manager_->Show("T", "C", nullptr);
        co_await shown;
    };
    const Case cases[] = {
        {"dialog", dialog, false},
        {"toast", [this] { return manager_->Toast("hi"); }, false},
        {"tooltip", [this, &anchor] { return manager_->ShowTip(anchor, "tip"); }, false},
        {"unknown template",
         [this] {
             // The wrong name stays set on the manager afterwards, so this case has to come after
             // the one that makes a real toast.
             manager_->toastPrefab = "NoSuchToast";
             return manager_->Toast("hi");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        icon_.events.clear();
        Engine::LogCapture log;
        Engine::Task<void> task = c.start();
        // No frame has been stepped yet, so "Show" must be sent within the call itself, before the
        // task first waits.
        EXPECT_EQ(icon_.events, std::vector<std::string>{"Show"}) << "shown at once";
        Run(task);
        EXPECT_EQ(icon_.events, (std::vector<std::string>{"Show", "Hide"}));
        EXPECT_EQ(task.IsFaulted(), c.fails);
        if (c.fails) {
            EXPECT_GE(log.Count(LogLevel::Error), 1);
            // A failed creation still sends "Hide", and the error is kept in the task and thrown
            // when its result is read.
            EXPECT_THROW(task.Result(), std::runtime_error);
        }
    }
}

// The canvas spans -540 to 540 across and -960 to 960 up. The root stays on the anchor while the
// body moves inside it. With a box 400 wide on an anchor at -500, the left edge would lie at -700,
// so the body moves right by 160 and its edge lands on -540.
TEST_F(DialogManagerTest, ATooltipIsKeptInsideTheCanvas) {
    struct Case {
        const char* name;
        glm::vec2 anchor;
        bool below;
    };
    const Case cases[] = {
        {"centre", {0.0f, 0.0f}, false},
        {"left edge", {-500.0f, 0.0f}, false},
        {"right edge", {500.0f, 0.0f}, false},
        {"top edge", {0.0f, 900.0f}, true},
        {"top left corner", {-520.0f, 900.0f}, true},
    };
    const float halfWidth = 540.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SceneObject& anchor = Anchor(c.anchor);
        // The new anchor gets a frame before the tooltip is placed by it.
        Frame();
        auto task = manager_->ShowTip(anchor, "Title", "Some words about the thing.", std::nullopt);
        Run(task);
        ASSERT_FALSE(task.IsFaulted());
        UITooltip* tip = Tooltip();
        ASSERT_NE(tip, nullptr);
        const auto* root = tip->GetSceneObject().GetComponent<Engine::RectTransform>();
        EXPECT_NEAR(root->LocalPosition().x, c.anchor.x, 0.5f) << "the root sits on the anchor";
        EXPECT_NEAR(root->LocalPosition().y, c.anchor.y, 0.5f);

        Engine::RectTransform& body = *tip->body;
        const Engine::Rect rect = body.GetRect();
        const float width = rect.width;
        // Where the box's edges end up in canvas space.
        const float left = c.anchor.x + body.LocalPosition().x - width / 2.0f;
        const float right = left + width;
        // The expected side is worked out from the measured width, so the checks hold for whatever
        // size the text gives the box.
        const float unshiftedLeft = c.anchor.x - width / 2.0f;
        if (unshiftedLeft < -halfWidth) {
            EXPECT_NEAR(left, -halfWidth, 0.5f) << "shifted right by exactly the overflow";
        } else if (unshiftedLeft + width > halfWidth) {
            EXPECT_NEAR(right, halfWidth, 0.5f) << "shifted left by exactly the overflow";
        } else {
            EXPECT_NEAR(body.LocalPosition().x, 0.0f, 0.01f);
        }
        // A pivot at the top edge makes the box hang down from the anchor, one at the bottom edge
        // makes it stand on it. The arrow shown is on the side facing the anchor.
        EXPECT_EQ(body.Pivot(), glm::vec2(0.5f, c.below ? 1.0f : 0.0f));
        EXPECT_NEAR(body.LocalPosition().y, c.below ? -35.0f : 31.0f, 0.01f);
        EXPECT_EQ(tip->m_arrow_upper->ActiveSelf(), c.below);
        EXPECT_EQ(tip->m_arrow_lower->ActiveSelf(), !c.below);
        anchor.Destroy();
    }
}

TEST_F(DialogManagerTest, ATooltipShowsItsTitleTextAndHeldAmount) {
    Engine::SceneObject& anchor = Anchor({0.0f, 0.0f});
    auto withItem = manager_->ShowTip(
        anchor, "Gold", "Shiny", Common::QuarnItem("Currency_Gold", Framework::Decimal(1234567)));
    Run(withItem);
    UITooltip* tip = Tooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->titleText->GetSceneObject().ActiveSelf());
    EXPECT_EQ(tip->contentText->GetText(), "Shiny");
    EXPECT_TRUE(tip->m_itemRoot->ActiveSelf());
    // The wording comes from the fixture's "Held: {0}" entry, and the amount is grouped in
    // thousands.
    EXPECT_EQ(tip->m_itemAmount->GetText(), "Held: 1,234,567");

    auto plain = manager_->ShowTip(anchor, "Only words");
    Run(plain);
    // The second request replaced the first tooltip, so the pointer must be fetched again.
    tip = Tooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->titleText->GetSceneObject().ActiveSelf()) << "no title";
    EXPECT_FALSE(tip->m_itemRoot->ActiveSelf()) << "no item";
}

TEST_F(DialogManagerTest, ANewTooltipReplacesTheOldAndTheNextPressClosesIt) {
    Engine::SceneObject& anchor = Anchor({0.0f, 0.0f});
    auto first = manager_->ShowTip(anchor, "first");
    Run(first);
    // A Ref turns false once its object is destroyed, which lets the test see the old tooltip go
    // without touching a dead pointer.
    Engine::Ref<Engine::SceneObject> old(manager_->CurrentTooltip());
    ASSERT_TRUE(old);

    auto second = manager_->ShowTip(anchor, "second");
    Run(second);
    Frame();
    EXPECT_FALSE(old);
    ASSERT_EQ(Live<UITooltip>().size(), 1u);
    EXPECT_EQ(Tooltip()->contentText->GetText(), "second");

    Frames(5);
    EXPECT_NE(manager_->CurrentTooltip(), nullptr) << "stays while nothing is pressed";
    // The press lands far from the anchor at the centre: any press closes the tooltip, not just
    // one on it.
    Tap({300.0f, -600.0f});
    Frame();
    EXPECT_EQ(manager_->CurrentTooltip(), nullptr);
    EXPECT_TRUE(Live<UITooltip>().empty());
}

// The second request starts while the first may still be under way. The first task must finish all
// the same, since Run fails on a task that hangs, yet its tooltip must not remain.
TEST_F(DialogManagerTest, OverlappingTooltipRequestsLeaveOnlyTheLaterOne) {
    Engine::SceneObject& anchor = Anchor({0.0f, 0.0f});
    auto first = manager_->ShowTip(anchor, "first");
    auto second = manager_->ShowTip(anchor, "second");
    Run(first);
    Run(second);
    Frame();
    ASSERT_EQ(Live<UITooltip>().size(), 1u);
    EXPECT_EQ(Tooltip()->contentText->GetText(), "second");
}

TEST_F(DialogManagerTest, WithoutAnInputTheTooltipStaysUntilReplaced) {
    // Only the manager loses its input here. The tap below still goes through the fixture's input,
    // but the manager has no way to notice it.
    manager_->input = nullptr;
    Engine::SceneObject& anchor = Anchor({0.0f, 0.0f});
    auto task = manager_->ShowTip(anchor, "tip");
    Run(task);
    Tap({0.0f, 0.0f});
    Frame();
    EXPECT_NE(manager_->CurrentTooltip(), nullptr);
}

}  // namespace
}  // namespace Quarn::Testing
