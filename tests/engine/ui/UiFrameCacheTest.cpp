// What the UI keeps from one frame to the next (a canvas's rect, the groups above it, its
// fitted scale, the rects a gather hands down) follows every change that could make it wrong.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <string>

#include "UiFixture.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"

namespace Engine {
namespace {

// Refuses hits left of a line, as a tutorial blocker refuses all but its hole.
class LeftHalfFilter : public Component, public RaycastFilter {
public:
    float fromX = 0.0f;
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const PerspectiveCamera*) const override {
        return screenPoint.x >= fromX;
    }
};

class UiFrameCacheTest : public Testing::UiFixture {
protected:
    // A sorting canvas of its own under parent, with one image filling a 200x200 rect at the
    // screen's centre.
    Canvas& MakeSortingCanvasWithImage(SceneObject& parent) {
        SceneObject& object = world_.CreateObject("sorting", &parent);
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.overrideSorting = true;
        canvas.sortingOrder = 5;
        MakeImage("image", canvas.Rect(), {0, 0}, {200, 200});
        return canvas;
    }
};

// The render step lays the UI out each frame; the input step after it lays out again only when
// something asked, yet a change made in between (as an end-of-frame waiter makes it) is laid
// out before the click it moves lands.
TEST_F(UiFrameCacheTest, AChangeAfterTheRenderStepsLayoutIsLaidOutBeforeTheNextClickLands) {
    world_.AddRenderStep([this](float) { ui_.UpdateLayout(); });  // as an undrawn frame's
    RectTransform& column = MakeRect("column", nullptr, {0, 0}, {200, 400});
    auto& group = column.GetSceneObject().AddComponent<VerticalLayoutGroup>();
    group.childForceExpandHeight = false;
    group.childControlHeight = false;
    RectTransform& header = MakeRect("header", &column, {0, 0}, {200, 100});
    header.GetSceneObject().SetActive(false);
    Image& face = MakeImage("button", &column, {0, 0}, {200, 100});
    int clicks = 0;
    face.GetSceneObject().AddComponent<Button>().onClick.Add([&clicks] { ++clicks; });
    const glm::vec2 top{0, 150}, second{0, 50};  // the column's first and second rows
    Frame();
    Tap(top);
    EXPECT_EQ(clicks, 1);
    Frame();  // a frame with nothing to lay out again between its render and the next input

    header.GetSceneObject().SetActive(true);  // between frames: the button moves a row down
    Tap(top);
    EXPECT_EQ(clicks, 1) << "the click landed where the button stood before the layout";
    Tap(second);
    EXPECT_EQ(clicks, 2);

    header.SetSizeDelta({200, 150});  // a rect marked between frames moves it again
    Tap({0, 75});
    EXPECT_EQ(clicks, 2);
    Tap({0, 0});
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiFrameCacheTest, AGroupMadeMovedOrDestroyedAboveASortingCanvasChangesItsHits) {
    SceneObject& holder = world_.CreateObject("holder", canvasObject_);
    SceneObject& sideways = world_.CreateObject("sideways");
    Canvas& sorting = MakeSortingCanvasWithImage(holder);
    ASSERT_NE(HitAt({0, 0}), nullptr);

    // A group made above it after it was gathered still applies.
    CanvasGroup& group = holder.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(HitAt({0, 0}), nullptr);

    // Moved out from under the group, the canvas is hit again; moved back, it is not.
    sorting.GetSceneObject().SetParent(&sideways, false);
    ASSERT_NE(HitAt({0, 0}), nullptr);
    sorting.GetSceneObject().SetParent(&holder, false);
    EXPECT_EQ(HitAt({0, 0}), nullptr);

    // A destroyed group no longer applies (and is not read after it is freed).
    group.Destroy();
    Frame();
    EXPECT_NE(HitAt({0, 0}), nullptr);
}

TEST_F(UiFrameCacheTest, TheGroupsAboveACanvasFollowItsOwnAncestorsNotOthersMoves) {
    SceneObject& outer = world_.CreateObject("outer", canvasObject_);
    SceneObject& inner = world_.CreateObject("inner", &outer);
    SceneObject& elsewhere = world_.CreateObject("elsewhere", canvasObject_);
    SceneObject& wanderer = world_.CreateObject("wanderer");
    CanvasGroup& group = outer.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    Canvas& sorting = MakeSortingCanvasWithImage(inner);
    ASSERT_EQ(HitAt({0, 0}), nullptr) << "the group over it lets pointers through";

    // Objects elsewhere changing parent leave its ancestors as they were.
    wanderer.SetParent(&elsewhere, false);
    EXPECT_EQ(HitAt({0, 0}), nullptr);
    EXPECT_EQ(sorting.GroupsAbove().size(), 1u);

    // A change in its own line is seen at once: an ancestor moved out from under the group,
    // then back, then the canvas itself moved under another parent.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool hit;
    };
    const Step steps[] = {
        {"its parent leaves the group", [&] { inner.SetParent(&elsewhere, false); }, true},
        {"its parent comes back", [&] { inner.SetParent(&outer, false); }, false},
        {"it moves elsewhere", [&] { sorting.GetSceneObject().SetParent(&elsewhere, false); },
         true},
        {"it moves back", [&] { sorting.GetSceneObject().SetParent(&inner, false); }, false},
        {"another object moves", [&] { wanderer.SetParent(nullptr, false); }, false},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(HitAt({0, 0}) != nullptr, step.hit) << step.what;
        EXPECT_EQ(sorting.TopCanvasAbove(), canvasObject_->GetComponent<Canvas>()) << step.what;
    }
}

TEST_F(UiFrameCacheTest, AHitTestRightAfterALayoutFindsWhatTheDrawListFinds) {
    // The first hit test after a layout walks the canvases; the next builds the draw list and
    // tests that. A screen with each thing that decides a hit: sorting canvases in and out of
    // order, a group that lets pointers through and one under it that ignores it, a mask, a
    // turned and scaled target, a target that takes no pointers, a filter, a world-space label.
    PerspectiveCamera camera;
    camera.viewport = {1080, 1920};
    camera.position = {0, 0, -10};
    camera.LookAt({0, 0, 0});
    ui_.SetCamera(&camera);

    MakeImage("backdrop", nullptr, {0, 0}, {1000, 1800});
    Canvas& high = MakeSortingCanvasWithImage(*canvasObject_);
    high.sortingOrder = 9;
    Canvas& low = MakeSortingCanvasWithImage(*canvasObject_);
    low.sortingOrder = -3;
    low.Rect()->SetAnchoredPosition({-300, 400});

    RectTransform& passing = MakeRect("passing", nullptr, {250, -400}, {400, 400});
    passing.GetSceneObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    MakeImage("under a passing group", &passing, {-50, 0}, {200, 200});
    RectTransform& own = MakeRect("own group", &passing, {100, 100}, {150, 150});
    CanvasGroup& ignoring = own.GetSceneObject().AddComponent<CanvasGroup>();
    ignoring.ignoreParentGroups = true;
    MakeImage("ignoring the group", &own, {0, 0}, {150, 150});

    RectTransform& viewport = MakeRect("viewport", nullptr, {-250, -400}, {300, 300});
    viewport.GetSceneObject().AddComponent<RectMask>();
    MakeImage("clipped", &viewport, {100, 100}, {400, 400});

    Image& turned = MakeImage("turned", nullptr, {0, 700}, {300, 100});
    turned.Rect().GetTransform().SetLocalRotation(
        glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    turned.Rect().GetTransform().SetLocalScale({1.5f, 0.75f, 1});
    MakeImage("decoration", nullptr, {300, 700}, {200, 200}).raycastTarget = false;
    Image& filtered = MakeImage("filtered", nullptr, {-300, 0}, {300, 300});
    filtered.GetSceneObject().AddComponent<LeftHalfFilter>().fromX = 540.0f - 300.0f;

    SceneObject& label = world_.CreateObject("label");
    label.GetTransform().SetPosition({1, 2, 0});
    auto& labelCanvas = label.AddComponent<Canvas>();
    labelCanvas.renderMode = CanvasRenderMode::WorldSpace;
    labelCanvas.worldUnitsPerUnit = 0.01f;
    label.GetComponent<RectTransform>()->SetSizeDelta({200, 100});
    SceneObject& plate = world_.CreateObject("plate", &label);
    plate.AddComponent<Image>().Rect().SetSizeDelta({200, 100});
    SceneObject& words = world_.CreateObject("words", &label);
    words.AddComponent<Image>().raycastTarget = false;

    std::set<std::string> hitNames;
    int points = 0;
    for (float y = 0; y <= 1920; y += 24) {
        for (float x = 0; x <= 1080; x += 24) {
            ui_.UpdateLayout();
            SceneObject* walked = ui_.Raycast({x, y});
            SceneObject* listed = ui_.Raycast({x, y});
            ASSERT_EQ(walked, listed)
                << "at " << x << "," << y << ": " << (walked ? walked->Name() : "none")
                << " against " << (listed ? listed->Name() : "none");
            if (walked != nullptr) {
                hitNames.insert(walked->Name());
            }
            ++points;
        }
    }
    EXPECT_GT(points, 3000);
    for (const char* name :
         {"backdrop", "image", "ignoring the group", "clipped", "turned", "filtered", "plate"}) {
        EXPECT_TRUE(hitNames.count(name)) << name << " is hit somewhere";
    }
    for (const char* name : {"under a passing group", "decoration", "words"}) {
        EXPECT_FALSE(hitNames.count(name)) << name << " takes no pointers";
    }
}

// A hit test keeps its lists (the canvases in order, the candidates) from one test to the next
// and passes over canvases with nothing to hit: each change between two tests at one point is
// seen by both the walk (the first test after a layout) and the draw list (the next).
TEST_F(UiFrameCacheTest, AHitTestAtOnePointFollowsEachChangeSinceTheLast) {
    SceneObject& backdrop = MakeImage("backdrop", nullptr, {0, 0}, {400, 400}).GetSceneObject();
    Canvas& above = MakeSortingCanvasWithImage(*canvasObject_);
    SceneObject& aboveImage = *above.GetSceneObject().FindChild("image");
    above.GetSceneObject().SetActive(false);
    SceneObject& labels = world_.CreateObject("labels");
    Canvas& labelCanvas = labels.AddComponent<Canvas>();
    labelCanvas.sortingOrder = 10;
    SceneObject& words = world_.CreateObject("words", &labels);
    Image& wordsImage = words.AddComponent<Image>();
    wordsImage.raycastTarget = false;
    words.GetComponent<RectTransform>()->SetSizeDelta({100, 100});
    SceneObject& nested = world_.CreateObject("nested", &labels);
    Canvas& nestedCanvas = nested.AddComponent<Canvas>();
    nestedCanvas.overrideSorting = true;
    nestedCanvas.sortingOrder = 20;
    SceneObject& finger = world_.CreateObject("finger", &nested);
    finger.AddComponent<Image>();
    finger.GetComponent<RectTransform>()->SetSizeDelta({100, 100});
    finger.GetComponent<RectTransform>()->SetAnchoredPosition({400, 0});

    struct Step {
        const char* what;
        std::function<void()> change;
        SceneObject* hit;
    };
    const Step steps[] = {
        {"nothing above the backdrop", [] {}, &backdrop},
        {"a canvas above is enabled", [&] { above.GetSceneObject().SetActive(true); }, &aboveImage},
        {"its order drops below the screen's", [&] { above.sortingOrder = -1; }, &backdrop},
        {"its order rises again", [&] { above.sortingOrder = 5; }, &aboveImage},
        {"a canvas of labels gains a target", [&] { wordsImage.raycastTarget = true; }, &words},
        {"a target nested in a canvas without one moves under the point",
         [&] {
             wordsImage.raycastTarget = false;
             finger.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
         },
         &finger},
        {"it moves away again",
         [&] {
             finger.GetComponent<RectTransform>()->SetAnchoredPosition({400, 0});
         },
         &aboveImage},
        // Its image then belongs to the screen's canvas, drawn after the backdrop.
        {"the canvas above is disabled", [&] { above.SetEnabled(false); }, &aboveImage},
        {"its object is hidden", [&] { above.GetSceneObject().SetActive(false); }, &backdrop},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(HitAt({0, 0}), step.hit) << step.what << " (walked)";
        EXPECT_EQ(ui_.Raycast(Screen({0, 0})), step.hit) << step.what << " (listed)";
    }
}

// Turns an image into a raycast target when the application pauses, as a handler run by an
// earlier event of the same input step might.
class TargetOnPause : public Component {
public:
    Image* image = nullptr;
    void OnApplicationPause(bool) override { image->raycastTarget = true; }
};

// A hand asks what a press will reach between frames and presses in the next frame; that
// press takes the answer only while nothing could have changed it: each change below puts a
// button under the finger after the answer said nothing was there, and the tap clicks it.
TEST_F(UiFrameCacheTest, APressTakesTheAnswerAskedBeforeItOnlyWhileNothingCouldHaveChangedIt) {
    const glm::vec2 finger{0, 0};
    struct Case {
        const char* what;
        // Sets the button up away from the finger or not taking pointers, then (after the answer)
        // puts it under the finger.
        std::function<void(Image&)> before;
        std::function<void(Image&)> after;
        bool clicked;
    };
    const Case cases[] = {
        {"it moves under the finger",
         [](Image& i) {
             i.Rect().SetAnchoredPosition({400, 0});
         },
         [](Image& i) {
             i.Rect().SetAnchoredPosition({0, 0});
         },
         true},
        {"it is shown", [](Image& i) { i.GetSceneObject().SetActive(false); },
         [](Image& i) { i.GetSceneObject().SetActive(true); }, true},
        {"it moves under a parent over the finger",
         [this](Image& i) {
             i.GetSceneObject().SetParent(&world_.CreateObject("elsewhere"), false);
         },
         [this](Image& i) { i.GetSceneObject().SetParent(canvasObject_, false); }, true},
        {"a frame passes before the press", [](Image& i) { i.raycastTarget = false; },
         [this](Image& i) {
             i.raycastTarget = true;
             Frame();
         },
         true},
        {"an earlier event of the step turns it on", [](Image& i) { i.raycastTarget = false; },
         [this](Image& i) {
             i.GetSceneObject().AddComponent<TargetOnPause>().image = &i;
             Frame();  // the component starts; the answer is asked again after it
             ASSERT_EQ(ui_.RaycastBeforePress(Screen({0, 0})), nullptr);
             input_.Queue(InputEvent::Pause(true));
         },
         true},
        // Nothing that marks: the press takes the answer, as documented.
        {"its raycast flag is set by hand", [](Image& i) { i.raycastTarget = false; },
         [](Image& i) { i.raycastTarget = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image& image = MakeImage(c.what, nullptr, {0, 0}, {200, 200});
        int clicks = 0;
        image.GetSceneObject().AddComponent<Button>().onClick.Add([&clicks] { ++clicks; });
        c.before(image);
        Frame();
        ASSERT_EQ(ui_.RaycastBeforePress(Screen(finger)), nullptr);
        c.after(image);
        Tap(finger);
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        image.GetSceneObject().Destroy();
        Frame();
    }
}

TEST_F(UiFrameCacheTest, TheFittedScaleFollowsEachOfItsInputs) {
    struct Case {
        const char* change;
        std::function<void(Canvas&, glm::ivec2&)> apply;
        float scale;
    };
    const Case cases[] = {
        {"nothing", [](Canvas&, glm::ivec2&) {}, 1.0f},
        {"screen",
         [](Canvas&, glm::ivec2& s) {
             s = {2160, 3840};
         },
         2.0f},
        {"reference",
         [](Canvas& c, glm::ivec2&) {
             c.referenceResolution = {540, 960};
         },
         2.0f},
        {"match width",
         [](Canvas& c, glm::ivec2& s) {
             s = {2160, 1920};
             c.matchWidthOrHeight = 0.0f;
         },
         2.0f},
        {"unscaled",
         [](Canvas& c, glm::ivec2& s) {
             s = {2160, 3840};
             c.scaleWithScreenSize = false;
         },
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SceneObject& object = world_.CreateObject(c.change);
        Canvas& canvas = object.AddComponent<Canvas>();
        glm::ivec2 screen(1080, 1920);
        canvas.FitToScreen(screen);
        ASSERT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
        c.apply(canvas, screen);
        canvas.FitToScreen(screen);
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.scale);
        EXPECT_EQ(canvas.Rect()->GetRect().size(), glm::vec2(screen) / c.scale);
    }
}

TEST_F(UiFrameCacheTest, ACanvasFindsItsRectAgainAfterTheRectIsReplaced) {
    SceneObject& object = world_.CreateObject("replaced");
    Canvas& canvas = object.AddComponent<Canvas>();
    RectTransform* first = canvas.Rect();
    ASSERT_NE(first, nullptr);

    first->Destroy();
    Frame();
    EXPECT_EQ(canvas.Rect(), nullptr);
    ui_.UpdateLayout();  // a canvas without a rect is skipped, not read through a freed one

    RectTransform& second = object.AddComponent<RectTransform>();
    EXPECT_EQ(canvas.Rect(), &second);
    ui_.UpdateLayout();
    EXPECT_EQ(second.GetRect().size(), glm::vec2(1080, 1920));
}

TEST_F(UiFrameCacheTest, AGatherPlacesDeepChildrenByTheirParentsCurrentRects) {
    // Three levels that stretch over their parents, under a panel that is resized and moved
    // between hit tests: the innermost image's hit box follows each change.
    RectTransform& panel = MakeRect("panel", nullptr, {0, 0}, {400, 400});
    RectTransform* parent = &panel;
    for (const char* name : {"a", "b", "c"}) {
        RectTransform& level = MakeRect(name, parent, {0, 0}, {0, 0});
        level.StretchToParent();
        parent = &level;
    }
    Image& image = MakeImage("image", parent, {0, 0}, {0, 0});
    image.GetSceneObject().GetComponent<RectTransform>()->SetAnchors({0.5f, 0.5f}, {1, 1});

    // The image covers the panel's top-right quarter.
    EXPECT_EQ(HitAt({100, 100}), &image.GetSceneObject());
    EXPECT_EQ(HitAt({-100, -100}), nullptr);
    EXPECT_EQ(HitAt({300, 300}), nullptr);

    panel.SetSizeDelta({800, 800});
    EXPECT_EQ(HitAt({300, 300}), &image.GetSceneObject());

    panel.SetAnchoredPosition({-400, -400});
    EXPECT_EQ(HitAt({300, 300}), nullptr);
    EXPECT_EQ(HitAt({-300, -300}), &image.GetSceneObject());
    const RectTransform& imageRect = *image.GetSceneObject().GetComponent<RectTransform>();
    EXPECT_EQ(imageRect.LocalToRoot(imageRect.GetRect().max()), glm::vec2(0, 0));
}

}  // namespace
}  // namespace Engine
