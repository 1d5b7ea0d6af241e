/*
 * Checks the tree of scene objects: finding components by type, activity passed down from parents,
 * world placements composed from local ones, moving between parents and the order of siblings.
 * Small marker components carry an id, so a test can tell which one a search found. Most checks
 * read the result straight after the change, without running a frame. Vectors are compared with a
 * tolerance, since turning and scaling leave rounding errors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

struct Marker : Engine::Component {
    explicit Marker(int id = 0) : id(id) {}
    int id;
};
// A derived type with an id of its own: searches for Marker must find it too, while a search for
// SpecialMarker must pass over plain markers.
struct SpecialMarker : Marker {
    SpecialMarker() : Marker(99) {}
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(HierarchyTest, FindsComponentsByTypeOnObjectChildrenAndParents) {
    Engine::World world;
    Engine::SceneObject& root = world.CreateObject("root");
    Engine::SceneObject& hidden = world.CreateObject("hidden", &root);
    Engine::SceneObject& leaf = world.CreateObject("leaf", &hidden);
    root.AddComponent<Marker>(1);
    root.AddComponent<SpecialMarker>();
    leaf.AddComponent<Marker>(3);
    // Turns off the middle of the chain, so the leaf becomes inactive through its parent while its
    // own flag stays set.
    hidden.SetActive(false);

    // Both components on the root match Marker; the one added first is returned.
    EXPECT_EQ(root.GetComponent<Marker>()->id, 1);
    EXPECT_EQ(root.GetComponents<Marker>().size(), 2u);  // derived types count
    EXPECT_EQ(root.GetComponent<SpecialMarker>()->id, 99);
    // Without inactive objects only the root's two markers count; with them the leaf's makes
    // three.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(false).size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 3u);
    EXPECT_EQ(hidden.GetComponentInChildren<Marker>(false), nullptr);
    EXPECT_EQ(hidden.GetComponentInChildren<Marker>(true)->id, 3);
    // The search upwards passes through the inactive parent and reaches the root.
    EXPECT_EQ(leaf.GetComponentInParent<SpecialMarker>()->id, 99);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(leaf.ActiveSelf());
    // The path is relative to the object asked, with a slash between the levels.
    EXPECT_EQ(root.FindChild("hidden/leaf"), &leaf);
    EXPECT_EQ(root.FindChild("nope"), nullptr);
}

TEST(HierarchyTest, FindFirstActiveSkipsInactiveObjectsAcrossScenes) {
    Engine::World world;
    auto& scenes = world.GetSceneManager();
    scenes.RegisterScene("A", [](Engine::Scene& s) {
        Engine::SceneObject& o = s.CreateObject("inactive");
        o.AddComponent<Marker>(1);
        o.SetActive(false);
    });
    scenes.RegisterScene("B",
                         [](Engine::Scene& s) { s.CreateObject("b").AddComponent<Marker>(2); });
    scenes.LoadScene("A");
    EXPECT_EQ(world.FindFirstActive<Marker>(), nullptr);
    // Additive loading puts B beside A, so the search has to pass over A's inactive marker to
    // reach the one in B.
    scenes.LoadScene("B", Engine::LoadMode::Additive);
    // An assertion rather than an expectation, because the next line follows the pointer.
    ASSERT_NE(world.FindFirstActive<Marker>(), nullptr);
    EXPECT_EQ(world.FindFirstActive<Marker>()->id, 2);
    EXPECT_EQ(scenes.FindAllActive<Marker>().size(), 1u);
}

TEST(HierarchyTest, WorldPlacementComposesThroughParents) {
    Engine::World world;
    Engine::SceneObject& parent = world.CreateObject("parent");
    Engine::SceneObject& child = world.CreateObject("child", &parent);
    Engine::Transform& p = parent.GetTransform();
    Engine::Transform& c = child.GetTransform();
    p.SetPosition({10, 0, 0});
    p.Rotate({0, 1, 0}, 90.0f);
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    // Parent turned 90 degrees about +Y: its forward (+Z) now points along +X.
    ExpectNear(p.Forward(), {1, 0, 0});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by the
    // parent's (10, 0, 0).
    ExpectNear(c.Position(), {12, 0, 0});
    ExpectNear(p.InverseTransformPoint(c.Position()), {0, 0, 1});
    ExpectNear(p.TransformPoint(p.InverseTransformPoint({3, 4, 5})), {3, 4, 5});

    // Sets a world position on a child, so the parent's placement has to be undone first: the
    // offset (-10, 5, 0) turns back to (0, 5, -10) and halves to a local (0, 2.5, -5).
    c.SetPosition({0, 5, 0});
    ExpectNear(c.Position(), {0, 5, 0});
    // With true the world placement is kept, so the parent's scale of 2 moves into the child's own
    // local scale.
    child.SetParent(nullptr, true);
    ExpectNear(c.Position(), {0, 5, 0});
    ExpectNear(c.LocalScale(), {2, 2, 2});
    // With false the local values are kept as they are, and the world placement changes instead.
    child.SetParent(&parent, false);
    ExpectNear(c.LocalScale(), {2, 2, 2});
}

// World placements are remembered between reads: each change anywhere up the chain must show
// in the next read, exactly as a fresh computation gives it.
TEST(HierarchyTest, AWorldPlacementReadBeforeAChangeUpTheChainFollowsIt) {
    Engine::World world;
    Engine::SceneObject& top = world.CreateObject("top");
    Engine::SceneObject& middle = world.CreateObject("middle", &top);
    Engine::SceneObject& leaf = world.CreateObject("leaf", &middle);
    Engine::SceneObject& other = world.CreateObject("other");
    other.GetTransform().SetPosition({0, 0, 100});
    leaf.GetTransform().SetLocalPosition({1, 0, 0});
    // The cases build on each other: each starts from the tree the one before has left, so they
    // can't be reordered or run alone without new expected values.
    const struct {
        const char* change;
        std::function<void()> apply;
        glm::vec3 position;
        glm::vec3 forward;
    } cases[] = {
        {"the top moves",
         [&] {
             // The leaf's offset (1, 0, 0) is added to the new (0, 5, 0).
             top.GetTransform().SetPosition({0, 5, 0});
         },
         {1, 5, 0},
         {0, 0, 1}},
        {"the middle turns",
         [&] {
             // A turn of 90 degrees about +Y takes the leaf's offset from +X to -Z, and its
             // forward from +Z to +X.
             middle.GetTransform().Rotate({0, 1, 0}, 90.0f);
         },
         {0, 5, -1},
         {1, 0, 0}},
        {"the top grows",
         [&] {
             // Doubles the leaf's turned offset from -1 to -2 along Z; the top's own position is
             // not scaled.
             top.GetTransform().SetLocalScale({2, 2, 2});
         },
         {0, 5, -2},
         {1, 0, 0}},
        {"the leaf moves",
         [&] {
             // The new offset (0, 0, 1) is turned to (1, 0, 0) by the middle and doubled by the
             // top.
             leaf.GetTransform().SetLocalPosition({0, 0, 1});
         },
         {2, 5, 0},
         {1, 0, 0}},
        {"the middle goes under another",
         [&] { middle.SetParent(&other, false); },
         {1, 0, 100},
         {1, 0, 0}},
        {"the other turns back",
         [&] {
             // Cancels the 90 degrees the middle still has, so the leaf's local (0, 0, 1) is
             // simply added to the other's (0, 0, 100).
             other.GetTransform().Rotate({0, 1, 0}, -90.0f);
         },
         {0, 0, 101},
         {0, 0, 1}},
        {"the leaf leaves for the root",
         [&] { leaf.SetParent(nullptr, false); },
         {0, 0, 1},
         {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        (void)leaf.GetTransform().Position();  // read, so that a stale value would be kept
        (void)leaf.GetTransform().Rotation();
        c.apply();
        ExpectNear(leaf.GetTransform().Position(), c.position);
        ExpectNear(leaf.GetTransform().Forward(), c.forward);
        // The matrix has to agree with the position read on its own: its fourth column holds the
        // translation.
        const glm::mat4 world = leaf.GetTransform().LocalToWorldMatrix();
        ExpectNear(glm::vec3(world[3]), leaf.GetTransform().Position());
    }
}

TEST(HierarchyTest, LookAtPointsForwardAtTheTarget) {
    Engine::World world;
    Engine::Transform& t = world.CreateObject("eye").GetTransform();
    t.SetPosition({1, 1, 1});
    // From (1, 1, 1) the target lies 10 units down the Z axis, which gives the direction (0, 0,
    // -1).
    t.LookAt(glm::vec3(1, 1, -9));
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
    t.LookAt(glm::vec3(1, 11, 1));  // straight up the hint: still a valid rotation
    ExpectNear(t.Forward(), {0, 1, 0});
}

TEST(HierarchyTest, SetParentRefusesCyclesAndMovingUnderInactiveParentDisables) {
    Engine::LogCapture capture;
    Engine::World world;
    Engine::SceneObject& a = world.CreateObject("a");
    Engine::SceneObject& b = world.CreateObject("b", &a);
    // b is already a child of a, so this would close a loop. The call is refused with a logged
    // error and a stays a root.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "cannot be parented"));

    Engine::SceneObject& off = world.CreateObject("off");
    off.SetActive(false);
    auto& marker = b.AddComponent<Marker>();
    EXPECT_TRUE(marker.IsActiveAndEnabled());
    // The marker's own state isn't touched: it stops being active because its new parent is off,
    // and this shows without a frame in between.
    b.SetParent(&off);
    EXPECT_FALSE(marker.IsActiveAndEnabled());
    EXPECT_FALSE(b.ActiveInHierarchy());
}

TEST(HierarchyTest, SiblingOrderCanBeChanged) {
    Engine::World world;
    Engine::SceneObject& root = world.CreateObject("root");
    Engine::SceneObject& first = world.CreateObject("1", &root);
    world.CreateObject("2", &root);
    first.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0)->Name(), "2");
    // The order is now "2", "1", so the first object has index 1.
    EXPECT_EQ(first.SiblingIndex(), 1);
    first.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &first);
}

}  // namespace
