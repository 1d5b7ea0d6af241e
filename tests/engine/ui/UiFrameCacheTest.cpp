// What the UI keeps from one frame to the next (a canvas's rect, the groups above it, its
// fitted scale, the rects a gather hands down) follows every change that could make it wrong.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <string>

#include "UiFixture.h"
#include "engine/core/SceneManager.h"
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

// One of everything a hit test's walk reads, built in a scene.
struct ScreenOfParts {
    SceneObject* screen = nullptr;
    Canvas* screenCanvas = nullptr;
    Image* backdrop = nullptr;
    RectTransform* header = nullptr;
    Image* button = nullptr;
    CanvasGroup* passing = nullptr;
    Image* underPassing = nullptr;
    CanvasGroup* ignoring = nullptr;
    RectMask* mask = nullptr;
    Image* clipped = nullptr;
    Image* turned = nullptr;
    Image* decoration = nullptr;
    LeftHalfFilter* filter = nullptr;
    SceneObject* holder = nullptr;
    Canvas* sorting = nullptr;
    Image* sortingImage = nullptr;
    CanvasGroup* holderGroup = nullptr;
    Canvas* inline_ = nullptr;
    Image* inlineImage = nullptr;
    Canvas* labels = nullptr;
    Image* words = nullptr;
    Canvas* finger = nullptr;
    Image* fingerImage = nullptr;
    SceneObject* world = nullptr;
    Image* plate = nullptr;
};

// A hit test keeps each sorting canvas's raycast targets from one test to the next: after each
// kind of change a walk reads, its answer at every point equals a from-scratch walk's.
class KeptTargetsTest : public Testing::UiFixture {
protected:
    KeptTargetsTest() {
        camera_.viewport = {1080, 1920};
        camera_.position = {0, 0, -10};
        camera_.LookAt({0, 0, 0});
        ui_.SetCamera(&camera_);
        canvasObject_->SetActive(false);  // each screen brings its own canvases
        world_.GetSceneManager().RegisterScene("next", [this](Scene& scene) { s_ = Build(scene); });
        s_ = Build(world_.GetSceneManager().ActiveScene());
    }

    static RectTransform& Rect(Scene& scene, const std::string& name, SceneObject& parent,
                               glm::vec2 center, glm::vec2 size) {
        auto& rt = scene.CreateObject(name, &parent).AddComponent<RectTransform>();
        rt.SetAnchoredPosition(center);
        rt.SetSizeDelta(size);
        return rt;
    }
    static Image& Picture(Scene& scene, const std::string& name, SceneObject& parent,
                          glm::vec2 center, glm::vec2 size) {
        return Rect(scene, name, parent, center, size).GetSceneObject().AddComponent<Image>();
    }

    static ScreenOfParts Build(Scene& scene) {
        ScreenOfParts s;
        s.screen = &scene.CreateObject("screen");
        s.screenCanvas = &s.screen->AddComponent<Canvas>();
        SceneObject& root = *s.screen;
        s.backdrop = &Picture(scene, "backdrop", root, {0, 0}, {1000, 1800});

        RectTransform& column = Rect(scene, "column", root, {-300, 600}, {300, 400});
        auto& layout = column.GetSceneObject().AddComponent<VerticalLayoutGroup>();
        layout.childForceExpandHeight = false;
        layout.childControlHeight = false;
        s.header = &Rect(scene, "header", column.GetSceneObject(), {0, 0}, {300, 100});
        s.button = &Picture(scene, "button", column.GetSceneObject(), {0, 0}, {300, 100});

        RectTransform& passing = Rect(scene, "passing", root, {250, -400}, {400, 400});
        s.passing = &passing.GetSceneObject().AddComponent<CanvasGroup>();
        s.passing->blocksRaycasts = false;
        s.underPassing =
            &Picture(scene, "under passing", passing.GetSceneObject(), {-50, 0}, {200, 200});
        RectTransform& own = Rect(scene, "own", passing.GetSceneObject(), {100, 100}, {150, 150});
        s.ignoring = &own.GetSceneObject().AddComponent<CanvasGroup>();
        s.ignoring->ignoreParentGroups = true;
        Picture(scene, "ignoring", own.GetSceneObject(), {0, 0}, {150, 150});

        RectTransform& viewport = Rect(scene, "viewport", root, {-250, -400}, {300, 300});
        s.mask = &viewport.GetSceneObject().AddComponent<RectMask>();
        s.clipped = &Picture(scene, "clipped", viewport.GetSceneObject(), {100, 100}, {400, 400});

        s.turned = &Picture(scene, "turned", root, {0, 200}, {300, 100});
        s.turned->Rect().GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
        s.decoration = &Picture(scene, "decoration", root, {300, 200}, {200, 200});
        s.decoration->raycastTarget = false;
        Image& filtered = Picture(scene, "filtered", root, {-300, 0}, {300, 300});
        s.filter = &filtered.GetSceneObject().AddComponent<LeftHalfFilter>();
        s.filter->fromX = 540.0f - 300.0f;

        s.holder = &Rect(scene, "holder", root, {300, 600}, {200, 200}).GetSceneObject();
        SceneObject& sorting = scene.CreateObject("sorting", s.holder);
        s.sorting = &sorting.AddComponent<Canvas>();
        s.sorting->overrideSorting = true;
        s.sorting->sortingOrder = 5;
        s.sortingImage = &Picture(scene, "sorting image", sorting, {-50, 0}, {200, 200});
        s.holderGroup = &s.holder->AddComponent<CanvasGroup>();
        RectTransform& window = Rect(scene, "sorting window", sorting, {0, 150}, {100, 100});
        window.GetSceneObject().AddComponent<RectMask>();
        Picture(scene, "sorting clipped", window.GetSceneObject(), {0, 0}, {300, 300});
        SceneObject& inlined = scene.CreateObject("inline", s.holder);
        s.inline_ = &inlined.AddComponent<Canvas>();
        s.inlineImage = &Picture(scene, "inline image", inlined, {50, -150}, {200, 200});

        SceneObject& labels = scene.CreateObject("labels");
        s.labels = &labels.AddComponent<Canvas>();
        s.labels->sortingOrder = 10;
        s.words = &Picture(scene, "words", labels, {0, -700}, {300, 200});
        s.words->raycastTarget = false;
        SceneObject& finger = scene.CreateObject("finger", &labels);
        s.finger = &finger.AddComponent<Canvas>();
        s.finger->overrideSorting = true;
        s.finger->sortingOrder = 20;
        s.fingerImage = &Picture(scene, "finger image", finger, {400, -700}, {100, 100});

        s.world = &scene.CreateObject("world label");
        s.world->GetTransform().SetPosition({1, -2, 0});
        auto& worldCanvas = s.world->AddComponent<Canvas>();
        worldCanvas.renderMode = CanvasRenderMode::WorldSpace;
        worldCanvas.worldUnitsPerUnit = 0.01f;
        s.world->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
        s.plate = &Picture(scene, "plate", *s.world, {0, 0}, {200, 100});
        return s;
    }

    // Compares the kept answer (the first hit test after the input step's layout) with a
    // from-scratch walk's (the draw list the next one gathers) at points over the whole screen,
    // twice: the second pass tests what the first kept.
    void ExpectKeptAnswersEqualFreshOnes(const std::string& what) {
        for (int pass = 0; pass < 2; ++pass) {
            for (float y = 10; y < 1920; y += 45) {
                for (float x = 10; x < 1080; x += 45) {
                    ui_.UpdateLayoutIfAsked();
                    SceneObject* kept = ui_.Raycast({x, y});
                    SceneObject* fresh = ui_.Raycast({x, y});
                    ASSERT_EQ(kept, fresh) << what << ", pass " << pass << ", at " << x << "," << y
                                           << ": " << (kept ? kept->Name() : "none") << " against "
                                           << (fresh ? fresh->Name() : "none");
                    if (kept != nullptr) {
                        hits_.insert(kept->Name());
                    }
                }
            }
        }
    }

    PerspectiveCamera camera_;
    ScreenOfParts s_;
    std::set<std::string> hits_;
};

TEST_F(KeptTargetsTest, AKeptAnswerEqualsAFreshWalksAfterEachKindOfChange) {
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const auto move = [](Image* image, glm::vec2 by) {
        image->Rect().SetAnchoredPosition(image->Rect().AnchoredPosition() + by);
    };
    const Step steps[] = {
        {"nothing", [] {}},
        {"a layout moves the button",
         [&] {
             s_.header->SetSizeDelta({300, 200});
         }},
        {"a target moves",
         [&] {
             move(s_.button, {40, -60});
         }},
        {"a target is scaled",
         [&] {
             s_.turned->Rect().GetTransform().SetLocalScale({1.5f, 2, 1});
         }},
        {"a target is turned",
         [&] {
             s_.turned->Rect().GetTransform().SetLocalRotation(
                 glm::angleAxis(glm::radians(-50.0f), glm::vec3(0, 0, 1)));
         }},
        {"a target is resized",
         [&] {
             s_.clipped->Rect().SetSizeDelta({600, 250});
         }},
        {"its anchors change",
         [&] {
             s_.button->Rect().SetAnchors({0, 0}, {1, 0.5f});
         }},
        {"its pivot changes",
         [&] {
             s_.button->Rect().SetPivot({0, 1});
         }},
        {"a group fades", [&] { s_.passing->SetAlpha(0.0f); }},
        {"a group starts blocking", [&] { s_.passing->blocksRaycasts = true; }},
        {"a group stops blocking", [&] { s_.passing->blocksRaycasts = false; }},
        {"a group stops ignoring its parents", [&] { s_.ignoring->ignoreParentGroups = false; }},
        {"a group is switched off", [&] { s_.passing->SetEnabled(false); }},
        {"a group is switched on", [&] { s_.passing->SetEnabled(true); }},
        {"a filter's line moves", [&] { s_.filter->fromX = 540.0f - 200.0f; }},
        {"a filter is switched off", [&] { s_.filter->SetEnabled(false); }},
        {"a target stops taking pointers", [&] { s_.backdrop->raycastTarget = false; }},
        {"a label starts taking pointers", [&] { s_.words->raycastTarget = true; }},
        {"a graphic is switched off", [&] { s_.turned->SetEnabled(false); }},
        {"a graphic is switched on", [&] { s_.turned->SetEnabled(true); }},
        {"an object is switched off", [&] { s_.button->GetSceneObject().SetActive(false); }},
        {"an object is switched on", [&] { s_.button->GetSceneObject().SetActive(true); }},
        {"a target is re-ordered", [&] { s_.backdrop->GetSceneObject().SetAsLastSibling(); }},
        {"a target is re-parented",
         [&] { s_.button->GetSceneObject().SetParent(s_.holder, false); }},
        {"a mask is resized",
         [&] {
             s_.mask->GetSceneObject().GetComponent<RectTransform>()->SetSizeDelta({200, 500});
         }},
        {"a mask is switched off", [&] { s_.mask->SetEnabled(false); }},
        {"a mask is switched on", [&] { s_.mask->SetEnabled(true); }},
        {"a sorting canvas's order drops", [&] { s_.sorting->sortingOrder = -5; }},
        {"a sorting canvas's parent moves",
         [&] {
             s_.holder->GetComponent<RectTransform>()->SetAnchoredPosition({-100, 300});
         }},
        {"a group above a sorting canvas stops blocking",
         [&] { s_.holderGroup->blocksRaycasts = false; }},
        {"it blocks again", [&] { s_.holderGroup->blocksRaycasts = true; }},
        {"a sorting canvas is stretched over its parent",
         [&] {
             s_.sorting->Rect()->SetAnchors({0, 0}, {1, 1});
             s_.sorting->Rect()->SetSizeDelta({0, 0});
             // Its corner, not its centre, places what it holds from now on.
             s_.sortingImage->Rect().SetAnchors({0, 0}, {0, 0});
         }},
        {"its parent is resized",
         [&] {
             s_.holder->GetComponent<RectTransform>()->SetSizeDelta({500, 300});
         }},
        {"the screen is resized",
         [&] {
             ui_.SetScreenSize({900, 1600});
         }},
        {"a nested canvas starts sorting on its own", [&] { s_.inline_->overrideSorting = true; }},
        {"a nested canvas sorts with its parent again",
         [&] { s_.sorting->overrideSorting = false; }},
        {"a nested canvas is disabled", [&] { s_.finger->SetEnabled(false); }},
        {"it is enabled again", [&] { s_.finger->SetEnabled(true); }},
        {"a root canvas moves under another and sorts with it",
         [&] { s_.labels->GetSceneObject().SetParent(&s_.screenCanvas->GetSceneObject(), false); }},
        {"and back out to sort on its own",
         [&] { s_.labels->GetSceneObject().SetParent(nullptr, false); }},
        {"a canvas is switched off", [&] { s_.labels->GetSceneObject().SetActive(false); }},
        {"it is switched on", [&] { s_.labels->GetSceneObject().SetActive(true); }},
        {"a canvas's order rises", [&] { s_.screenCanvas->sortingOrder = 30; }},
        {"a world canvas moves",
         [&] {
             s_.world->GetTransform().SetPosition({-1, 1, 0});
         }},
        {"the camera moves",
         [&] {
             camera_.position = {1, 0, -8};
         }},
        {"the screen is resized",
         [&] {
             ui_.SetScreenSize({900, 1600});
         }},
        {"a target is made",
         [&] {
             Picture(s_.screen->GetScene(), "made", *s_.screen, {200, -800}, {300, 200});
         }},
        {"a component is destroyed", [&] { s_.decoration->Destroy(); }},
        {"a target is destroyed", [&] { s_.clipped->GetSceneObject().Destroy(); }},
        {"a canvas is destroyed", [&] { s_.labels->GetSceneObject().Destroy(); }},
        {"the scene changes", [&] { world_.GetSceneManager().LoadScene("next"); }},
        {"a target in the new scene moves",
         [&] {
             move(s_.backdrop, {0, 300});
         }},
        {"the scene changes again", [&] { world_.GetSceneManager().LoadScene("next"); }},
    };
    ui_.SetScreenSize({1080, 1920});
    for (const Step& step : steps) {
        step.change();
        Frame();
        ExpectKeptAnswersEqualFreshOnes(step.what);
        if (HasFatalFailure()) {
            return;
        }
    }
    for (const char* name : {"backdrop", "button", "ignoring", "under passing", "clipped", "turned",
                             "filtered", "sorting image", "inline image", "words", "finger image",
                             "plate", "made", "sorting clipped"}) {
        EXPECT_TRUE(hits_.count(name)) << name << " is hit somewhere";
    }
}

}  // namespace
}  // namespace Engine
