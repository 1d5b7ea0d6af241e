// Tests of the held-down repeat button.
#include <gtest/gtest.h>

#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "framework/widgets/RepeatButton.h"

namespace Quarn::Testing {
namespace {

// Clicks are recorded as game times, so the tests can check both how many came and how far apart
// they were.
class RepeatButtonTest : public WidgetFixture {
protected:
    RepeatButtonTest() {
        Engine::SceneObject& object = Element("Stepper", {200, 100});
        object.AddComponent<Engine::Image>();
        button_ = &object.AddComponent<Extensions::RepeatButton>();
        button_->onClick.Add([this] { clicks_.push_back(world_.GetTime().time); });
        Frame();
    }

    // Returns with the button still pressed. The repeats go on until Release is called or the
    // button is destroyed.
    void Hold(double seconds) {
        Engine::PointerEventData data;
        button_->OnPointerDown(data);
        driver_.RunSeconds(seconds);
    }
    void Release() {
        Engine::PointerEventData data;
        button_->OnPointerUp(data);
        button_->OnPointerClick(data);  // the release's click adds nothing
    }

    Extensions::RepeatButton* button_ = nullptr;
    std::vector<double> clicks_;
};

TEST_F(RepeatButtonTest, HoldingFiresAtOnceThenAfterTheFirstWaitThenAtTheRepeatRate) {
    const double pressed = world_.GetTime().time;
    // 0.08 s is 4.8 frames, so repeats come every 5 frames, about 0.083 s. The 0.55 s after the
    // first wait hold six of them, which makes about eight clicks with the press; the bounds allow
    // one either way.
    Hold(1.0);
    Release();
    // Once at the press, then from 0.45 s on every 0.08 s rounded up to whole frames.
    ASSERT_GE(clicks_.size(), 7u);
    ASSERT_LE(clicks_.size(), 9u);
    // The first click fires inside OnPointerDown, before any frame runs, so its time equals the
    // press time exactly.
    EXPECT_DOUBLE_EQ(clicks_[0], pressed);
    EXPECT_GE(clicks_[1] - pressed, 0.45 - 1e-6);
    EXPECT_LE(clicks_[1] - pressed, 0.45 + 2 * kFrame);
    for (size_t i = 2; i < clicks_.size(); ++i) {
        const double gap = clicks_[i] - clicks_[i - 1];
        EXPECT_GE(gap, 0.08 - 1e-6) << i;
        EXPECT_LE(gap, 0.08 + kFrame + 1e-6) << i;
    }
    const size_t held = clicks_.size();
    driver_.RunSeconds(1.0);
    EXPECT_EQ(clicks_.size(), held) << "a release stops the repeats";
    EXPECT_FALSE(button_->IsRepeating());
}

TEST_F(RepeatButtonTest, RepeatsFollowGameTimeAndIgnoreTheInteractableState) {
    struct Case {
        float timeScale;
        bool interactable;
        double hold;
        size_t clicks;
    };
    const Case cases[] = {
        {0.0f, true, 1.0, 1},   // paused: only the press itself
        {1.0f, true, 0.3, 1},   // released before the first wait
        {1.0f, false, 0.5, 2},  // locked buttons still repeat once held
        {0.5f, true, 0.8, 1},   // half speed: 0.4 s of game time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " hold " << c.hold);
        // One button serves all rows, so the clicks of the row before are dropped first.
        clicks_.clear();
        world_.GetTime().timeScale = c.timeScale;
        button_->SetInteractable(c.interactable);
        Hold(c.hold);
        Release();
        EXPECT_EQ(clicks_.size(), c.clicks);
    }
}

TEST_F(RepeatButtonTest, ADestroyedButtonStopsRepeating) {
    // There is no Release: the button is destroyed while held. 0.1 s is shorter than the first
    // wait, so the press is the only click.
    Hold(0.1);
    button_->GetSceneObject().Destroy();
    Frame();
    EXPECT_NO_FATAL_FAILURE(driver_.RunSeconds(1.0));
    EXPECT_EQ(clicks_.size(), 1u);
}

}  // namespace
}  // namespace Quarn::Testing
