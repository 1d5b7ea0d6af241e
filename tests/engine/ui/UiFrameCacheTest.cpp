// What the UI keeps from one frame to the next (a canvas's rect, the groups above it, its
// fitted scale, the rects a gather hands down) follows every change that could make it wrong.
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {
namespace {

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
