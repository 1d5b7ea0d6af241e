/*
 * Sends taps, presses and raw input events through the fixture and checks who receives them.
 * Buttons count their clicks in local ints, which a case reads once the pointer has been sent.
 * Taps and rects use canvas units with the origin at the screen centre, while raycast filters get
 * screen points, where that centre is (540, 960). The last case has no buttons and follows the
 * Input state frame by frame.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/widgets/Button.h"

namespace Engine {
namespace {

using Testing::UiFixture;

// Refuses hits inside a hole, like a tutorial blocker that lets its target through.
class HoleFilter : public Component, public RaycastFilter {
public:
    // Held in screen points, not canvas units. While it is empty the blocker takes the tap as
    // usual.
    Rect hole;
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const PerspectiveCamera*) const override {
        return !hole.Contains(screenPoint);
    }
};

class PointerRoutingTest : public UiFixture {
protected:
    // The click handler captures clicks by reference, so the counter must outlive the button's
    // last click.
    Button& MakeButton(const std::string& name, RectTransform* parent, glm::vec2 center,
                       glm::vec2 size, int& clicks) {
        Image& image = MakeImage(name, parent, center, size);
        auto& button = image.GetSceneObject().AddComponent<Button>();
        button.onClick.Add([&clicks] { ++clicks; });
        return button;
    }
};

TEST_F(PointerRoutingTest, TheTopmostTargetTakesThePointer) {
    int below = 0;
    int above = 0;
    MakeButton("below", nullptr, {0, 0}, {400, 400}, below);
    MakeButton("above", nullptr, {100, 0}, {100, 100}, above);
    // Both rects hold this point: below spans -200 to 200 across and above spans 50 to 150. The
    // later sibling takes the hit, and it does not pass on to the one beneath.
    Tap({100, 0});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Tap({-100, 0});
    EXPECT_EQ(below, 1);
    Tap({1000, 0});  // outside everything
    EXPECT_EQ(below + above, 2);
}

TEST_F(PointerRoutingTest, CanvasGroupsFiltersAndSwitchesDecideWhatIsHit) {
    int clicks = 0;
    Button& button = MakeButton("button", nullptr, {0, 0}, {200, 200}, clicks);
    // Made after the button and as large as the screen, so it lies on top and takes the tap unless
    // one of the settings below lets it through.
    Image& blocker = MakeImage("blocker", nullptr, {0, 0}, {1080, 1920});
    auto& group = blocker.GetSceneObject().AddComponent<CanvasGroup>();
    auto& filter = blocker.GetSceneObject().AddComponent<HoleFilter>();

    struct Case {
        const char* what;
        bool blocks;
        bool raycastTarget;
        bool active;
        Rect hole;
        int expectedClicks;
    } cases[] = {
        {"a full-screen blocker takes the tap", true, true, true, {}, 0},
        {"a group that does not block lets it through", false, true, true, {}, 1},
        {"an image that is no raycast target lets it through", true, false, true, {}, 1},
        {"an inactive blocker lets it through", true, true, false, {}, 1},
        {"a filter hole over the button lets it through",
         true,
         true,
         true,
         {490, 910, 100, 100},
         1},
        {"a filter hole elsewhere does not", true, true, true, {840, 1260, 100, 100}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The four settings are written anew for each case, so nothing carries over. A tap at (0,
        // 0) lands on screen point (540, 960): the hole from (490, 910) to (590, 1010) contains
        // it, the one starting at (840, 1260) does not.
        group.blocksRaycasts = c.blocks;
        blocker.raycastTarget = c.raycastTarget;
        blocker.GetSceneObject().SetActive(c.active);
        filter.hole = c.hole;
        clicks = 0;
        Tap({0, 0});
        EXPECT_EQ(clicks, c.expectedClicks);
    }
    (void)button;
}

TEST_F(PointerRoutingTest, NonInteractableGroupsStopClicksButCodeCanStillClick) {
    int clicks = 0;
    RectTransform& panel = MakeRect("panel", nullptr, {0, 0}, {600, 600});
    auto& group = panel.GetSceneObject().AddComponent<CanvasGroup>();
    Button& button = MakeButton("button", &panel, {0, 0}, {200, 200}, clicks);
    group.interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsInteractable());
    button.Click();
    EXPECT_EQ(clicks, 1) << "a programmatic click ignores interactable";
    // Group and button flags work independently: the group allows clicks again, and the button's
    // own flag is now what stops them.
    group.interactable = true;
    button.SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRoutingTest, AClickNeedsPressAndReleaseOnTheSameTargetWithoutADrag) {
    int a = 0;
    int b = 0;
    MakeButton("a", nullptr, {-200, 0}, {200, 200}, a);
    MakeButton("b", nullptr, {200, 0}, {200, 200}, b);
    Press({-200, 0});
    Release({200, 0});
    EXPECT_EQ(a + b, 0) << "released over another button";
    Press({-200, 0});
    // Still inside the first button, and a slip of 10 is too short to count as a drag.
    Release({-190, 0});
    EXPECT_EQ(a, 1) << "a small slip is still a click";
}

TEST_F(PointerRoutingTest, SortingOrderAndMasksAreHonoured) {
    int low = 0;
    int high = 0;
    SceneObject& overlay = world_.CreateObject("Overlay");
    auto& top = overlay.AddComponent<Canvas>();
    // Sorting order outweighs sibling order, so this canvas wins although low is made later; at -1
    // it falls below the default canvas.
    top.sortingOrder = 10;
    RectTransform* topRoot = overlay.GetComponent<RectTransform>();
    MakeButton("high", topRoot, {0, 0}, {100, 100}, high);
    MakeButton("low", nullptr, {0, 0}, {100, 100}, low);  // later sibling, lower canvas
    Tap({0, 0});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    top.sortingOrder = -1;
    Tap({0, 0});
    EXPECT_EQ(low, 1);

    // The viewport covers y 450 to 550 and the button y 500 to 600. A tap at 590 is in the button
    // but outside the mask; 520 is in both.
    RectTransform& viewport = MakeRect("viewport", nullptr, {0, 500}, {100, 100});
    viewport.GetSceneObject().AddComponent<RectMask>();
    int clipped = 0;
    MakeButton("inside", &viewport, {0, 50}, {100, 100}, clipped);  // its top half sticks out
    Tap({0, 590});
    EXPECT_EQ(clipped, 0) << "the part outside the mask is not hit";
    Tap({0, 520});
    EXPECT_EQ(clipped, 1);
}

TEST_F(PointerRoutingTest, InputStateReportsPressHeldAndReleasedThisFrame) {
    // Queued events take effect in the next Frame(). The down, up and key flags last for that one
    // frame, while held stays set until the release.
    input_.Queue(InputEvent::Down({10, 10}));
    Frame();
    EXPECT_TRUE(input_.GetPointerDown());
    EXPECT_TRUE(input_.GetPointerHeld());
    EXPECT_FALSE(input_.GetPointerUp());
    Frame();
    EXPECT_FALSE(input_.GetPointerDown());
    EXPECT_TRUE(input_.GetPointerHeld());
    input_.Queue(InputEvent::Move({40, 10}));
    Frame();
    EXPECT_TRUE(input_.IsDragging());
    EXPECT_EQ(input_.PointerDelta(), glm::vec2(30, 0));
    input_.Queue(InputEvent::Up({40, 10}));
    input_.Queue(InputEvent::KeyPress(Key::Escape));
    Frame();
    EXPECT_TRUE(input_.GetPointerUp());
    EXPECT_FALSE(input_.GetPointerHeld());
    EXPECT_TRUE(input_.GetKeyDown(Key::Escape));
    Frame();
    EXPECT_FALSE(input_.GetPointerUp());
    EXPECT_FALSE(input_.GetKeyDown(Key::Escape));

    input_.Queue(InputEvent::Down({100, 100}, 1));
    input_.Queue(InputEvent::Down({200, 100}, 2));
    Frame();
    EXPECT_EQ(input_.TouchCount(), 2);
    // The argument is an index from 0, not a pointer id: index 1 is the touch queued with id 2.
    EXPECT_EQ(input_.GetTouch(1).position, glm::vec2(200, 100));
}

}  // namespace
}  // namespace Engine
