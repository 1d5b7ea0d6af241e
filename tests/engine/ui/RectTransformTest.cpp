/*
 * Checks where rects end up, first inside their parents and then on the screen. Positions are
 * compared in a rect's own space, where the pivot is (0, 0), in the root space of its canvas, and
 * in world or screen coordinates. The overlay canvas turns root units into pixels by its scale
 * factor, while a world-space canvas goes through worldUnitsPerUnit and the camera set on the UI
 * system.
 */
#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

using Testing::UiFixture;

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsGiveTheRectInItsParent) {
    RectTransform& parent = MakeRect("parent", nullptr, {0, 0}, {400, 200});
    // Size is the anchor span times the parent's size plus sizeDelta: in the third row (400, 200)
    // + (-20, -40) = (380, 160), and the centred pivot puts the corner at (-190, -80). In the
    // fourth row the anchor is the parent's top-left (-200, 100), and the position (10, -10) takes
    // the pivot to (-190, 90).
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect localRect;      // in its own space
        glm::vec2 inParent;  // its pivot in the parent's space
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {0, 0}},
        {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 20}, {0, -20, 50, 20}, {-190, 90}},
        {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {30, 30}, {-30, 0, 30, 30}, {200, -100}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40}, {-200, 0, 400, 40}, {0, -95}},
    };
    for (const Case& c : cases) {
        RectTransform& child = MakeRect("child", &parent, {0, 0}, {1, 1});
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetAnchoredPosition(c.position);
        child.SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(child.GetRect(), c.localRect);
        EXPECT_EQ(child.LocalPosition(), c.inParent);
    }
}

TEST_F(RectTransformTest, ScaleRotationAndNestingMapToRootSpace) {
    RectTransform& parent = MakeRect("parent", nullptr, {100, 0}, {400, 200});
    // The child's offset is scaled and turned before the parent's place is added: scale 2 gives
    // 100 + 2 * 10 = 120, scale 3 gives 130, and 90 degrees at scale 1 takes (10, 0) to (0, 10),
    // hence (100, 10).
    parent.SetLocalScale({2, 2});
    RectTransform& child = MakeRect("child", &parent, {10, 0}, {20, 20});
    EXPECT_EQ(child.LocalToRoot({0, 0}), glm::vec2(120, 0));
    // Written on the Transform, not the RectTransform; both must act on the same scale.
    parent.GetTransform().SetLocalScale({3, 3, 1});  // what a scale tween writes
    EXPECT_EQ(child.LocalToRoot({0, 0}), glm::vec2(130, 0));
    parent.SetLocalScale({1, 1});
    parent.SetLocalRotation(90);
    EXPECT_NEAR(parent.LocalRotation(), 90.0f, 1e-3);
    const glm::vec2 p = child.LocalToRoot({0, 0});
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 10, 1e-3);
    EXPECT_NEAR(child.RootToLocal(p).x, 0, 1e-3);
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndParentEdgeInsets) {
    RectTransform& parent = MakeRect("parent", nullptr, {0, 0}, {400, 200});
    RectTransform& child = MakeRect("child", &parent, {0, 0}, {10, 10});
    child.SetAnchors({0, 0}, {0.5f, 1});
    // The anchors span half of 400, so a width of 300 leaves a sizeDelta of 300 - 200 = 100.
    child.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
    EXPECT_EQ(child.GetRect().width, 300);
    EXPECT_EQ(child.SizeDelta().x, 100);
    child.SetPivot({0.5f, 0.5f});
    // A top inset of 20 with height 50 covers y 80 down to 30; a left inset of 30 with width 60
    // covers x -170 to -110.
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 50);
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 60);
    glm::vec2 corners[4];
    child.GetRootCorners(corners);
    EXPECT_EQ(corners[1], glm::vec2(-200 + 30, 100 - 20)) << "top-left corner";
    EXPECT_EQ(corners[3], glm::vec2(-200 + 90, 100 - 70)) << "bottom-right corner";
}

TEST_F(RectTransformTest, ReparentingKeepsLocalPlacementAndLastSiblingDrawsOnTop) {
    RectTransform& a = MakeRect("a", nullptr, {-200, 0}, {300, 300});
    RectTransform& b = MakeRect("b", nullptr, {200, 0}, {300, 300});
    RectTransform& item = MakeRect("item", &a, {10, 20}, {50, 60});
    // Without the second argument the anchored position is kept, so the item moves along with its
    // new parent: 200 + 10 = 210. With true the root position stays, and the anchored x under the
    // first parent becomes 410.
    item.SetParent(&b);
    EXPECT_EQ(item.AnchoredPosition(), glm::vec2(10, 20));
    EXPECT_EQ(item.LocalToRoot({0, 0}), glm::vec2(210, 20));
    item.SetParent(&a, true);
    EXPECT_EQ(item.LocalToRoot({0, 0}), glm::vec2(210, 20)) << "world position kept";

    Image& first = MakeImage("first", nullptr, {0, -500}, {100, 100});
    Image& second = MakeImage("second", nullptr, {0, -500}, {100, 100});
    EXPECT_EQ(HitAt({0, -500}), &second.GetSceneObject());
    // Both images cover the same spot, so sibling order alone decides the hit.
    first.Rect().SetAsLastSibling();
    EXPECT_EQ(HitAt({0, -500}), &first.GetSceneObject());
}

TEST_F(RectTransformTest, AParentRectIsFoundWhenThePlainParentGainsOneOrTheRectMoves) {
    SceneObject& holder = world_.CreateObject("holder");  // a plain object, like a creature
    SceneObject& labelObject = world_.CreateObject("label", &holder);
    auto& label = labelObject.AddComponent<RectTransform>();
    ASSERT_EQ(label.ParentRect(), nullptr);
    // The repeated query covers an answer remembered as none: it must still change when holder
    // gains a rect, although label itself is not touched.
    ASSERT_EQ(label.ParentRect(), nullptr);

    auto& gained = holder.AddComponent<RectTransform>();
    EXPECT_EQ(label.ParentRect(), &gained);

    SceneObject& other = world_.CreateObject("other");
    labelObject.SetParent(&other, false);
    EXPECT_EQ(label.ParentRect(), nullptr);
    labelObject.SetParent(&holder, false);
    EXPECT_EQ(label.ParentRect(), &gained);
}

TEST_F(RectTransformTest, OverlayCanvasFitsTheScreenFromTheReferenceResolution) {
    // Half the reference resolution in both directions, so one unit is half a pixel and the canvas
    // still measures 1080 by 1920 units.
    ui_.SetScreenSize({540, 960});
    ui_.UpdateLayout();
    EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 0.5f);
    EXPECT_EQ(root_->GetRect().size(), glm::vec2(1080, 1920));
    RectTransform& corner = MakeRect("corner", nullptr, {0, 0}, {10, 10});
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    EXPECT_EQ(corner.Position(), glm::vec3(540, 960, 0)) << "the top-right screen pixel";
    // Position is in pixels from the bottom-left corner: (270, 480) / 0.5 is (540, 960) units, the
    // middle of the canvas and so (0, 0) in root space.
    corner.SetPosition({270, 480, 0});
    EXPECT_EQ(corner.LocalToRoot({0, 0}), glm::vec2(0, 0));
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

class WorldCanvasTest : public Testing::UiFixture {};

TEST_F(WorldCanvasTest, WorldSpaceCanvasesConvertThroughTheCameraBothWays) {
    PerspectiveCamera camera;
    camera.viewport = {1080, 1920};
    camera.position = {0, 0, -10};
    camera.LookAt({0, 0, 0});
    ui_.SetCamera(&camera);
    SceneObject& label = world_.CreateObject("HealthLabel");
    // Off centre on both axes, so a swapped or mirrored axis would show in the comparison.
    label.GetTransform().SetPosition({1, 2, 0});
    auto& canvas = label.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    // At this scale the 200 by 100 canvas measures 2 by 1 world units.
    canvas.worldUnitsPerUnit = 0.01f;
    auto* root = label.GetComponent<RectTransform>();
    root->SetSizeDelta({200, 100});
    SceneObject& plateObject = world_.CreateObject("plate", &label);
    auto& plate = plateObject.AddComponent<Image>();
    plate.Rect().SetSizeDelta({200, 100});

    EXPECT_EQ(plate.Rect().Position(), glm::vec3(1, 2, 0));
    auto screen = ui_.LocalToScreen(plate.Rect(), {0, 0});
    ASSERT_TRUE(screen);
    auto expected = camera.WorldToScreen({1, 2, 0});
    ASSERT_TRUE(expected);
    EXPECT_NEAR(screen->x, expected->pixel.x, 1e-2);
    // The camera's pixel y runs opposite to the UI's, so it is taken from the screen height of
    // 1920.
    EXPECT_NEAR(screen->y, 1920 - expected->pixel.y, 1e-2);
    auto back = ui_.ScreenToLocal(plate.Rect(), *screen);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, 0, 1e-2);
    EXPECT_NEAR(back->y, 0, 1e-2);
    ui_.UpdateLayout();
    EXPECT_EQ(ui_.Raycast(*screen), &plateObject);
    // The plate reaches 1 world unit to either side of its centre, and 400 pixels to the right is
    // clear of it.
    EXPECT_EQ(ui_.Raycast(*screen + glm::vec2(400, 0)), nullptr);
}

}  // namespace
}  // namespace Engine
