// Tests of the small widgets: countdown label, width-limited texts, object switch, child clearing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "WidgetFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/clock/TimeManager.h"
#include "framework/values/TimeSpan.h"
#include "framework/widgets/CountDownText.h"
#include "framework/widgets/LateRebuildLayout.h"
#include "framework/widgets/TextLayoutElement.h"
#include "framework/widgets/TextSizeFitter.h"
#include "framework/widgets/ToggleObjSwitch.h"
#include "framework/widgets/TransformExtensions.h"

namespace Quarn::Testing {
namespace {

// At the font size Label sets, this must be wider than the 200 unit limit;
// TextWidthsAreLimitedToMaxWidth checks that it is.
const std::string kLongText = "A label that is far too long to fit in two hundred units";

class WidgetKitTest : public WidgetFixture {
protected:
    // Each call makes a new object. The default width of 600 lies above the limit of 200, so a
    // label found at 200 or less was resized by the widget under test.
    Engine::Text& Label(std::string text, glm::vec2 size = {600.0f, 60.0f}) {
        auto& label = Element("Label", size).AddComponent<Engine::Text>();
        label.SetText(std::move(text));
        label.SetFontSize(32.0f);
        label.SetWrap(false);
        return label;
    }
};

TEST_F(WidgetKitTest, CountDownTextShowsTheClockTextInsideItsFormat) {
    // Three and a half hours and half a minute ahead: far enough from a minute boundary.
    const Framework::TimeSpan ahead = Framework::TimeSpan::FromSeconds(3 * 3600 + 30 * 60 + 30);
    struct Case {
        std::optional<std::string> format;
        Framework::TimeSpan offset;
        std::string expected;
    };
    // The format is optional, and without one the bare time is shown. An end time 90 s in the past
    // reads 0s, not a negative time.
    const Case cases[] = {
        {std::string("Resets in {0}"), ahead, "Resets in 3h 30m"},
        {std::nullopt, ahead, "3h 30m"},
        {std::string(""), ahead, "3h 30m"},
        {std::string("Ends: {0}!"), Framework::TimeSpan::FromSeconds(-90), "Ends: 0s!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Engine::Text& label = Label("unchanged");
        auto& countdown = label.GetSceneObject().AddComponent<UI::CountDownText>();
        // The component gets a frame to itself first, to show that it leaves the label alone until
        // it has an end time.
        Frame();
        EXPECT_EQ(label.GetText(), "unchanged") << "nothing before Setup";
        countdown.Setup(Framework::TimeManager::Instance()->GetNow() + c.offset, c.format);
        Frame();
        EXPECT_EQ(label.GetText(), c.expected);
    }
}

TEST_F(WidgetKitTest, ABrokenFormatStillShowsTheTimeLeft) {
    Engine::Text& label = Label("unchanged");
    auto& countdown = label.GetSceneObject().AddComponent<UI::CountDownText>();
    // The format asks for argument 1, but the time is argument 0, so formatting fails and the bare
    // time must appear instead. An end time already past keeps the expected text at 0s however
    // long the test takes.
    countdown.Setup(
        Framework::TimeManager::Instance()->GetNow() + Framework::TimeSpan::FromSeconds(-5),
        std::string("Left {1}"));
    Frame();
    Frame();
    EXPECT_EQ(label.GetText(), "0s");
}

TEST_F(WidgetKitTest, TextWidthsAreLimitedToMaxWidth) {
    for (const std::string& text : {kLongText, std::string("Hi")}) {
        SCOPED_TRACE(text);
        Engine::Text& label = Label(text);
        const float preferred = label.PreferredWidth();
        ASSERT_GT(preferred, 0.0f);
        // The limit is a maximum, not a fixed width: the long text is cut to 200 while "Hi" keeps
        // its own width. Neither component is given a limit here, so 200 is their default.
        const float expected = std::min(preferred, 200.0f);

        auto& element = label.GetSceneObject().AddComponent<UI::TextLayoutElement>();
        element.CalculateLayoutInputHorizontal();
        EXPECT_FLOAT_EQ(element.PreferredWidth(), expected);

        // The fitter gets its own label, so the layout element added above has no part in the
        // result.
        Engine::Text& fitted = Label(text);
        auto& fitter = fitted.GetSceneObject().AddComponent<UI::TextSizeFitter>();
        fitter.horizontalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
            *fitted.GetSceneObject().GetComponent<Engine::RectTransform>());
        EXPECT_FLOAT_EQ(fitted.GetSceneObject().GetComponent<Engine::RectTransform>()->Size().x,
                        expected);
    }
    // Without this check a narrower font would make both texts fit, and the loop would pass
    // without the limit ever being used.
    ASSERT_GT(Label(kLongText).PreferredWidth(), 200.0f) << "the long text must need the limit";
}

TEST_F(WidgetKitTest, ATextSizeFitterRefitsItsLabelToEachNewText) {
    using Fit = Engine::ContentSizeFitter::FitMode;
    // The fitter must set the limited width in both modes, even when the horizontal fit is
    // unconstrained.
    for (const Fit fit : {Fit::Unconstrained, Fit::PreferredSize}) {
        SCOPED_TRACE(fit == Fit::Unconstrained ? "width left to the label" : "preferred width");
        Engine::Text& label = Label("Hi");
        // With wrapping on, the height depends on the width, so the fitter has to settle the width
        // before it measures the height.
        label.SetWrap(true);
        auto& fitter = label.GetSceneObject().AddComponent<UI::TextSizeFitter>();
        fitter.horizontalFit = fit;
        fitter.verticalFit = Fit::PreferredSize;
        auto* rect = label.GetSceneObject().GetComponent<Engine::RectTransform>();
        // The texts grow past the limit and then return to "Hi", so a width kept from an earlier
        // text would show up in either direction.
        for (const std::string& text : {std::string("Hi"), std::string("Hello there"), kLongText,
                                        kLongText + " again", std::string("Hi")}) {
            SCOPED_TRACE(text);
            label.SetText(text);
            Frame();
            EXPECT_FLOAT_EQ(rect->Size().x, std::min(label.PreferredWidth(), 200.0f));
            EXPECT_FLOAT_EQ(rect->Size().y, label.PreferredHeight())
                << "the height is measured at the width set";
            // A second frame without a new text shows that the fitted size does not feed back into
            // the next measurement.
            Frame();
            EXPECT_FLOAT_EQ(rect->Size().x, std::min(label.PreferredWidth(), 200.0f))
                << "and it stays";
        }
    }
}

TEST_F(WidgetKitTest, ToggleObjSwitchAppliesOnlyFromTheFirstChange) {
    Engine::SceneObject& on1 = Element("On1", {10, 10});
    Engine::SceneObject& on2 = Element("On2", {10, 10});
    Engine::SceneObject& off = Element("Off", {10, 10});
    // One on-object active, the other inactive and the off-object active matches neither state of
    // the toggle. If the switch applied anything at start, at least one of the three checks after
    // the frame would fail.
    on2.SetActive(false);  // as a template might leave them
    Engine::SceneObject& holder = Element("Toggle", {10, 10});
    auto& toggle = holder.AddComponent<Engine::Toggle>();
    auto& sw = holder.AddComponent<UI::ToggleObjSwitch>();
    sw.m_OnObjs = {&on1, &on2};
    sw.m_OffObjs = {&off};
    Frame();
    EXPECT_TRUE(on1.ActiveSelf());
    EXPECT_FALSE(on2.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());

    struct Step {
        bool isOn;
        bool onActive;
        bool offActive;
    };
    // The steps alternate, so each one changes the value left by the step before.
    for (const Step step :
         {Step{true, true, false}, Step{false, false, true}, Step{true, true, false}}) {
        // No frame is stepped after this call: the objects must switch within SetIsOn itself.
        toggle.SetIsOn(step.isOn);
        EXPECT_EQ(on1.ActiveSelf(), step.onActive);
        EXPECT_EQ(on2.ActiveSelf(), step.onActive);
        EXPECT_EQ(off.ActiveSelf(), step.offActive);
    }
}

TEST_F(WidgetKitTest, ChildClearingDestroysAtTheEndOfTheFrame) {
    struct Case {
        bool activeOnly;
        size_t left;
    };
    for (const Case c : {Case{false, 0}, Case{true, 2}}) {
        SCOPED_TRACE(c.activeOnly ? "active children" : "all children");
        Engine::SceneObject& list = Element("List", {100, 100});
        for (int i = 0; i < 5; ++i) {
            Engine::SceneObject& child = Element("Row" + std::to_string(i), {10, 10}, &list);
            // Rows 0, 2 and 4 are active and rows 1 and 3 are not, which is why clearing only the
            // active ones leaves two.
            child.SetActive(i % 2 == 0 ? true : false);
        }
        if (c.activeOnly) {
            Extensions::TransformExtensions::DestroyAllActiveChildren(list.GetTransform());
        } else {
            Extensions::TransformExtensions::DestroyAllChildren(list.GetTransform());
        }
        // Code that clears a list and refills it in the same frame still counts the old rows.
        EXPECT_EQ(list.ChildCount(), 5u) << "still countable until the frame ends";
        Frame();
        ASSERT_EQ(list.ChildCount(), c.left);
        for (Engine::SceneObject* child : list.Children()) {
            EXPECT_FALSE(child->ActiveSelf()) << "only inactive rows stay";
        }
    }
}

TEST_F(WidgetKitTest, LateRebuildLayoutRebuildsEveryFrameOnceStarted) {
    Engine::Text& label = Label("Hi");
    auto& fitter = label.GetSceneObject().AddComponent<UI::TextSizeFitter>();
    fitter.horizontalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    auto& late = label.GetSceneObject().AddComponent<Framework::LateRebuildLayout>();
    EXPECT_FALSE(late.m_needRebuild);
    // The flag turns on during the first frame, not when the component is added.
    Frame();
    EXPECT_TRUE(late.m_needRebuild);
    label.SetText(kLongText);
    // Nothing forces a rebuild by hand, so one frame must be enough to bring the new text to the
    // width limit.
    Frame();
    EXPECT_FLOAT_EQ(label.GetSceneObject().GetComponent<Engine::RectTransform>()->Size().x, 200.0f);
}

}  // namespace
}  // namespace Quarn::Testing
