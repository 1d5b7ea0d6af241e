/*
 * Checks CollisionShape, the sphere, box and capsule volumes, against distances that can be worked
 * out by hand. The overlap and raycast tests run tables of named cases, and the name goes into the
 * failure message; the closest point and bounds tests check single shapes directly. Computed
 * results are mostly compared within a small tolerance, while values expected to come back
 * unchanged or identical use exact equality. The last test compares the in-place setters with the
 * factory functions, so the rest of the tests, which build shapes through the factories, also
 * speak for shapes set in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <utility>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/physics/CollisionShape.h"

namespace Engine {
namespace {

using PhysicsTest::RotationY;

struct OverlapCase {
    const char* name;
    CollisionShape a;
    CollisionShape b;
    bool overlaps;
};

// Gaps decide each row. Spheres of radius 1 with centres 2 apart count as overlapping, so exact
// contact is a hit, while 2.01 is not. The ball of radius 0.6 at (1, 1, 0) is sqrt(0.5), about
// 0.707, from the box's nearest edge and misses, though it would overlap if each axis were tested
// alone. The crossing capsules are 0.15 apart against radii adding up to 0.2; the parallel ones
// are 0.3 apart.
TEST(CollisionShapeTest, OverlapTableHoldsBothWays) {
    const CollisionShape unitBox = CollisionShape::Box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    // Turned, the box reaches about 0.707 along x instead of 0.5. A box of half size 0.5 centred
    // at 1.15 starts at 0.65 and cuts into it; centred at 1.25 it starts at 0.75 and stays clear.
    const CollisionShape turnedBox =
        CollisionShape::Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, RotationY(45.0f));
    const std::vector<OverlapCase> cases = {
        {"spheres touching", CollisionShape::Sphere({0, 0, 0}, 1),
         CollisionShape::Sphere({2, 0, 0}, 1), true},
        {"spheres apart", CollisionShape::Sphere({0, 0, 0}, 1),
         CollisionShape::Sphere({2.01f, 0, 0}, 1), false},
        {"sphere near box face", CollisionShape::Sphere({1.2f, 0, 0}, 0.75f), unitBox, true},
        {"sphere off box corner", CollisionShape::Sphere({1, 1, 0}, 0.6f), unitBox, false},
        // The corner of a box turned 45 degrees reaches sqrt(0.5) along x.
        {"sphere reaches turned corner", CollisionShape::Sphere({1.0f, 0, 0}, 0.3f), turnedBox,
         true},
        {"sphere misses unturned box there", CollisionShape::Sphere({1.0f, 0, 0}, 0.3f), unitBox,
         false},
        {"box edge crosses turned box", CollisionShape::Box({1.15f, 0, 0}, {0.5f, 0.5f, 0.5f}),
         turnedBox, true},
        {"boxes apart", CollisionShape::Box({1.25f, 0, 0}, {0.5f, 0.5f, 0.5f}), turnedBox, false},
        {"capsule through box", CollisionShape::Capsule({-3, 0, 0}, {3, 0, 0}, 0.1f), unitBox,
         true},
        {"capsule beside box", CollisionShape::Capsule({-3, 0.7f, 0}, {3, 0.7f, 0}, 0.1f), unitBox,
         false},
        {"capsule skims box", CollisionShape::Capsule({-3, 0.7f, 0}, {3, 0.7f, 0}, 0.25f), unitBox,
         true},
        {"capsules crossing", CollisionShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.1f),
         CollisionShape::Capsule({0, -1, 0.15f}, {0, 1, 0.15f}, 0.1f), true},
        {"capsules parallel apart", CollisionShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.1f),
         CollisionShape::Capsule({-1, 0.3f, 0}, {1, 0.3f, 0}, 0.1f), false},
        {"sphere at capsule end", CollisionShape::Sphere({0, 1.5f, 0}, 0.3f),
         CollisionShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.25f), true},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps) << c.name;
        // Swapping the operands catches a pair of different kinds that is handled in one order
        // only.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(CollisionShapeTest, ClosestPointIsOnSurfaceOutsideAndThePointInside) {
    // A quarter turn maps this cube onto itself, so its far face stays at z = 5 + 1 = 6; the
    // tolerance absorbs rounding in the rotation.
    const CollisionShape turned = CollisionShape::Box({0, 0, 5}, {1, 1, 1}, RotationY(90.0f));
    const glm::vec3 p = turned.ClosestPoint({0, 0, 9});
    EXPECT_NEAR(p.z, 6.0f, 1e-5f);
    // A point inside must come back exactly as given, not pushed out to the nearest face.
    EXPECT_EQ(turned.ClosestPoint({0.5f, 0, 5}), glm::vec3(0.5f, 0, 5));

    const CollisionShape capsule = CollisionShape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f);
    // The nearest point on the segment is (0, 1, 0), and going 0.5 from there towards the query
    // gives (0.5, 1, 0).
    const glm::vec3 q = capsule.ClosestPoint({3, 1, 0});
    EXPECT_NEAR(q.x, 0.5f, 1e-5f);
    EXPECT_NEAR(q.y, 1.0f, 1e-5f);
    // Past the end the segment point clamps to y = 2, so the round cap ends at 2.5.
    const glm::vec3 cap = capsule.ClosestPoint({0, 5, 0});
    EXPECT_NEAR(cap.y, 2.5f, 1e-5f);

    const CollisionShape sphere = CollisionShape::Sphere({1, 1, 1}, 2);
    const glm::vec3 s = sphere.ClosestPoint({1, 1, 10});
    EXPECT_NEAR(s.z, 3.0f, 1e-5f);
}

// One ray against one shape. The distance and normal count only when a hit is expected, and a zero
// normal on a hit means its direction is left unchecked.
struct RayCase {
    const char* name;
    CollisionShape shape;
    Ray ray;
    float maxDistance;
    bool hits;
    float distance;
    glm::vec3 normal;
};

// The sphere at z = 10 with radius 1 is met at 9, so a limit of 8.5 turns the same ray into a
// miss. A ray that starts inside a sphere reports no hit. The turned box is met on its edge at 5 -
// sqrt(2), where two faces meet and either normal would do, so that row gives none.
TEST(CollisionShapeTest, RaycastTable) {
    const std::vector<RayCase> cases = {
        {"sphere head on",
         CollisionShape::Sphere({0, 0, 10}, 1),
         Ray({0, 0, 0}, {0, 0, 1}),
         100,
         true,
         9,
         {0, 0, -1}},
        {"sphere too far",
         CollisionShape::Sphere({0, 0, 10}, 1),
         Ray({0, 0, 0}, {0, 0, 1}),
         8.5f,
         false,
         0,
         {}},
        {"sphere behind",
         CollisionShape::Sphere({0, 0, -10}, 1),
         Ray({0, 0, 0}, {0, 0, 1}),
         100,
         false,
         0,
         {}},
        {"from inside sphere",
         CollisionShape::Sphere({0, 0, 0}, 1),
         Ray({0, 0, 0}, {0, 0, 1}),
         100,
         false,
         0,
         {}},
        {"box face",
         CollisionShape::Box({0.8f, 0, 0}, {0.5f, 0.5f, 0.5f}),
         Ray({0, 0, 0}, {1, 0, 0}),
         1,
         true,
         0.3f,
         {-1, 0, 0}},
        {"box turned",
         CollisionShape::Box({0, 0, 5}, {1, 1, 1}, RotationY(45)),
         Ray({0, 0, 0}, {0, 0, 1}),
         10,
         true,
         5 - std::sqrt(2.0f),
         {0, 0, 0}},
        {"box missed sideways",
         CollisionShape::Box({2, 0, 5}, {0.5f, 0.5f, 0.5f}),
         Ray({0, 0, 0}, {0, 0, 1}),
         10,
         false,
         0,
         {}},
        {"capsule body",
         CollisionShape::Capsule({0, -1, 5}, {0, 1, 5}, 0.5f),
         Ray({0, 0, 0}, {0, 0, 1}),
         10,
         true,
         4.5f,
         {0, 0, -1}},
        {"capsule end cap",
         CollisionShape::Capsule({0, 0, 2}, {0, 0, 4}, 0.5f),
         Ray({0, 0, 0}, {0, 0, 1}),
         10,
         true,
         1.5f,
         {0, 0, -1}},
        {"capsule above",
         CollisionShape::Capsule({-1, 1, 5}, {1, 1, 5}, 0.5f),
         Ray({0, 0, 0}, {0, 0, 1}),
         10,
         false,
         0,
         {}},
    };
    for (const RayCase& c : cases) {
        // Neither starting value can pass for a result: no row expects a distance of -1, and a
        // zero normal fails the length check, so a hit that leaves an output unwritten is noticed.
        float distance = -1;
        glm::vec3 normal(0);
        // A wrong hit or miss ends the whole test here, leaving later rows unrun; wrong distances
        // or normals are reported and the loop goes on.
        ASSERT_EQ(c.shape.Raycast(c.ray, c.maxDistance, distance, normal), c.hits) << c.name;
        if (c.hits) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
            if (glm::length(c.normal) > 0) {
                EXPECT_NEAR(glm::distance(normal, c.normal), 0.0f, 1e-4f) << c.name;
            }
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f) << c.name;
        }
    }
}

TEST(CollisionShapeTest, BoundsHoldTurnedBoxAndCapsule) {
    // Turned by 45 degrees, each horizontal half size becomes cos 45 + sin 45 = sqrt(2), while y,
    // the turning axis, keeps 1.
    const Bounds box = CollisionShape::Box({0, 0, 0}, {1, 1, 1}, RotationY(45)).GetBounds();
    EXPECT_NEAR(box.extents.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(box.extents.y, 1.0f, 1e-5f);
    // The radius widens the segment on every side, so z runs from 0 - 0.5 to 4 + 0.5.
    const Bounds cap = CollisionShape::Capsule({0, 0, 0}, {0, 0, 4}, 0.5f).GetBounds();
    EXPECT_EQ(cap.Min(), glm::vec3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(cap.Max(), glm::vec3(0.5f, 0.5f, 4.5f));
}

// Physics places each moved collider's volume into the shape it keeps: whatever that shape
// held before (another kind, a moved copy), the result has every field of a new one.
TEST(CollisionShapeTest, AShapePlacedInPlaceEqualsANewOneWhateverItHeld) {
    const glm::mat3 turned = RotationY(30.0f);
    const std::vector<std::pair<const char*, CollisionShape>> before = {
        {"fresh", CollisionShape()},
        {"sphere", CollisionShape::Sphere({1, 2, 3}, 0.4f)},
        {"turned box", CollisionShape::Box({-1, 0, 2}, {0.3f, 0.6f, 0.9f}, turned)},
        {"capsule", CollisionShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.2f)},
        {"moved sphere", CollisionShape::Sphere({0, 0, 0}, 1).Translated({0.5f, 0, -2})},
        {"moved box", CollisionShape::Box({0, 0, 0}, {1, 1, 1}).Translated({0, 3, 0})},
    };
    // Compares all fields whatever the kind, and exactly. Axes left over from a turned box
    // therefore show up in a sphere, unless a new sphere has the same ones.
    const auto same = [](const CollisionShape& x, const CollisionShape& y) {
        return x.GetKind() == y.GetKind() && x.Center() == y.Center() && x.Radius() == y.Radius() &&
               x.HalfExtents() == y.HalfExtents() && x.Axes() == y.Axes() &&
               x.SegmentA() == y.SegmentA() && x.SegmentB() == y.SegmentB();
    };
    for (const auto& [name, start] : before) {
        SCOPED_TRACE(name);
        CollisionShape shape = start;
        // The negative radius here, like the negative half extent below, checks that setter and
        // factory treat the sign alike, without fixing what that treatment is.
        shape.SetSphere({2, 0, 1}, -0.75f);
        EXPECT_TRUE(same(shape, CollisionShape::Sphere({2, 0, 1}, -0.75f))) << "sphere";
        // Going back to the starting shape makes each setter overwrite that state rather than the
        // previous setter's result.
        shape = start;
        shape.SetBox({0, 1, 0}, {-0.5f, 0.25f, 1}, turned);
        EXPECT_TRUE(same(shape, CollisionShape::Box({0, 1, 0}, {-0.5f, 0.25f, 1}, turned)))
            << "box";
        shape = start;
        shape.SetCapsule({1, 0, 0}, {1, 0, 2}, 0.3f);
        EXPECT_TRUE(same(shape, CollisionShape::Capsule({1, 0, 0}, {1, 0, 2}, 0.3f))) << "capsule";
    }
}

}  // namespace
}  // namespace Engine
