/*
 * Checks shape casts against hand-worked touches, against the overlap test on random pairs, and
 * for a move made in one step. Table rows go through CastShape, and after a hit the moving shape
 * is shifted by the found distance before ContactPoint is asked for the point and normal. The
 * random test takes Overlaps as the judge of that distance. SweptOverlap gets the shape at the end
 * of its move and answers with a fraction of the move.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/physics/ShapeCast.h"

namespace Engine {
namespace {

using PhysicsTest::RotationY;

// The distance is how far the shape travels, not the gap between centres: a ball of 0.5 at z = 0
// meets a ball of 1 at z = 10 after 10 - 1 - 0.5 = 8.5.
struct CastCase {
    const char* name;
    CollisionShape moving;
    CollisionShape target;
    float maxDistance;
    CastResult result;
    float distance;
    glm::vec3 normal;  // zero: not checked
    float pointZ;      // NaN: not checked
};

// NaN is unequal even to itself, so the loop must look for it with std::isnan; a plain == would
// not find it.
constexpr float kAny = NAN;

TEST(ShapeCastTest, FirstTouchDistanceNormalAndPointAlongPlusZ) {
    // The ball at x = 1.2 is 0.2 beside the box edge at x = 1. Its radius of 0.5 leaves sqrt(0.25
    // - 0.04) = sqrt(0.21) along z, so the centre stops at 9 - sqrt(0.21) and the normal points
    // from the edge to that centre.
    const glm::vec3 edgeNormal = glm::normalize(glm::vec3(0.2f, 0, -std::sqrt(0.21f)));
    // The parallel capsules follow the same triangle: 0.3 apart in y with radii adding to 0.5
    // leaves 0.4 along z, so the cast ends at 9.6.
    const std::vector<CastCase> cases = {
        {"sphere on sphere",
         CollisionShape::Sphere({0, 0, 0}, 0.5f),
         CollisionShape::Sphere({0, 0, 10}, 1),
         100,
         CastResult::Hit,
         8.5f,
         {0, 0, -1},
         9},
        {"sphere on box face",
         CollisionShape::Sphere({0, 0, 0}, 0.5f),
         CollisionShape::Box({0, 0, 10}, {1, 1, 1}),
         100,
         CastResult::Hit,
         8.5f,
         {0, 0, -1},
         9},
        {"sphere on box edge", CollisionShape::Sphere({1.2f, 0, 0}, 0.5f),
         CollisionShape::Box({0, 0, 10}, {1, 1, 1}), 100, CastResult::Hit, 9 - std::sqrt(0.21f),
         edgeNormal, 9},
        {"sphere on turned box corner",
         CollisionShape::Sphere({0, 0, 0}, 0.5f),
         CollisionShape::Box({0, 0, 10}, {1, 1, 1}, RotationY(45)),
         100,
         CastResult::Hit,
         10 - std::sqrt(2.0f) - 0.5f,
         {0, 0, -1},
         10 - std::sqrt(2.0f)},
        {"sphere on capsule side",
         CollisionShape::Sphere({0, 0, 0}, 0.5f),
         CollisionShape::Capsule({0, -1, 10}, {0, 1, 10}, 0.5f),
         100,
         CastResult::Hit,
         9,
         {0, 0, -1},
         9.5f},
        {"capsule on sphere off centre",
         CollisionShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.25f),
         CollisionShape::Sphere({0.5f, 0, 10}, 0.5f),
         100,
         CastResult::Hit,
         9.25f,
         {0, 0, -1},
         9.5f},
        {"capsule on thin wall",
         CollisionShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.25f),
         CollisionShape::Box({0, 0, 10}, {2, 1, 0.05f}),
         100,
         CastResult::Hit,
         9.7f,
         {0, 0, -1},
         9.95f},
        {"capsule passes beside box",
         CollisionShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.25f),
         CollisionShape::Box({2.5f, 0, 10}, {1, 1, 1}),
         100,
         CastResult::Miss,
         0,
         {},
         kAny},
        {"capsule crosses capsule",
         CollisionShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.25f),
         CollisionShape::Capsule({-1, 0, 10}, {1, 0, 10}, 0.25f),
         100,
         CastResult::Hit,
         9.5f,
         {0, 0, -1},
         9.75f},
        {"capsule beside parallel capsule",
         CollisionShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.25f),
         CollisionShape::Capsule({-1, 0.3f, 10}, {1, 0.3f, 10}, 0.25f),
         100,
         CastResult::Hit,
         9.6f,
         {0, -0.6f, -0.8f},
         kAny},
        {"box on turned box",
         CollisionShape::Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}),
         CollisionShape::Box({0, 0, 10}, {0.5f, 0.5f, 0.5f}, RotationY(45)),
         100,
         CastResult::Hit,
         10 - std::sqrt(0.5f) - 0.5f,
         {},
         kAny},
        {"box on sphere",
         CollisionShape::Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}),
         CollisionShape::Sphere({0, 0, 10}, 1),
         100,
         CastResult::Hit,
         8.5f,
         {},
         kAny},
        {"starts inside",
         CollisionShape::Sphere({0, 0, 9.8f}, 0.5f),
         CollisionShape::Sphere({0, 0, 10}, 1),
         100,
         CastResult::StartsInside,
         0,
         {},
         kAny},
        {"target behind",
         CollisionShape::Sphere({0, 0, 0}, 0.5f),
         CollisionShape::Sphere({0, 0, -10}, 1),
         100,
         CastResult::Miss,
         0,
         {},
         kAny},
        {"too short",
         CollisionShape::Sphere({0, 0, 0}, 0.5f),
         CollisionShape::Sphere({0, 0, 10}, 1),
         8,
         CastResult::Miss,
         0,
         {},
         kAny},
        {"unbounded",
         CollisionShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.25f),
         CollisionShape::Box({0, 0, 1000}, {1, 1, 1}),
         INFINITY,
         CastResult::Hit,
         998.75f,
         {0, 0, -1},
         999},
    };
    const glm::vec3 forward(0, 0, 1);
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = -1;
        ASSERT_EQ(CastShape(c.moving, forward, c.maxDistance, c.target, distance), c.result);
        // For a miss or a start inside, the 0 in the distance column is filler that nothing
        // compares.
        if (c.result != CastResult::Hit) {
            continue;
        }
        EXPECT_NEAR(distance, c.distance, 2e-4f);
        if (c.moving.GetKind() == CollisionShape::Kind::Box) {
            continue;
        }
        glm::vec3 point(0), normal(0);
        // The moving shape has to be at the place of touch for this call. The expected normals
        // face back against the travel, from the target to the moving shape.
        ContactPoint(c.moving.Translated(forward * distance), c.target, forward, point, normal);
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
        if (glm::length(c.normal) > 0) {
            EXPECT_NEAR(glm::distance(normal, c.normal), 0.0f, 2e-3f);
        }
        if (!std::isnan(c.pointZ)) {
            EXPECT_NEAR(point.z, c.pointZ, 2e-3f);
        }
    }
}

// Against random pairs of every kind and direction: just short of the reported distance the
// shapes are apart and just past it they overlap, and a miss never passes through overlap.
TEST(ShapeCastTest, AgreesWithTheOverlapTestAlongThePath) {
    // The seed is fixed, so a failure repeats on the same build. Another standard library may draw
    // other numbers, so the limits on hits below must stay wide.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-2.0f, 2.0f), size(0.1f, 0.8f), angle(0, 180);
    auto randomShape = [&](int kind, const glm::vec3& centre) {
        switch (kind) {
            case 0:
                return CollisionShape::Sphere(centre, size(rng));
            case 1:
                // The axis has y = 1 before it is normalized, so its length is never zero.
                return CollisionShape::Box(
                    centre, {size(rng), size(rng), size(rng)},
                    glm::mat3_cast(glm::angleAxis(glm::radians(angle(rng)),
                                                  glm::normalize(glm::vec3(coord(rng), 1, 0.3f)))));
            default: {
                const glm::vec3 half(coord(rng) * 0.3f, coord(rng) * 0.3f, coord(rng) * 0.3f);
                return CollisionShape::Capsule(centre - half, centre + half, size(rng));
            }
        }
    };
    int hits = 0;
    for (int i = 0; i < 360; ++i) {
        // Start and target centres are 7 apart in z. No shape reaches farther than about 1.84 (a
        // capsule's 0.6 * sqrt(3) + 0.8), so two of them cannot overlap at the start.
        const glm::vec3 from(coord(rng) * 0.5f, coord(rng) * 0.5f, -4);
        const glm::vec3 to(coord(rng) * 0.5f, coord(rng) * 0.5f, 3);
        const CollisionShape moving = randomShape(i % 3, from);
        // Nine rounds in a row cover all nine pairings of kinds, so 360 rounds give each pairing
        // 40 tries.
        const CollisionShape target = randomShape((i / 3) % 3, to);
        // The sideways error of up to 2 on x and y makes some casts miss, while the z part of 7
        // keeps the vector from being zero.
        const glm::vec3 dir = glm::normalize(to - from + glm::vec3(coord(rng), coord(rng), 0));
        float distance = 0;
        const CastResult result = CastShape(moving, dir, 20, target, distance);
        ASSERT_NE(result, CastResult::StartsInside) << i;
        if (result == CastResult::Hit) {
            ++hits;
            EXPECT_FALSE(moving.Translated(dir * (distance - 1e-3f)).Overlaps(target)) << i;
            EXPECT_TRUE(moving.Translated(dir * (distance + 1e-3f)).Overlaps(target)) << i;
        } else {
            for (float s = 0; s <= 20; s += 0.02f) {
                ASSERT_FALSE(moving.Translated(dir * s).Overlaps(target)) << i << " at " << s;
            }
        }
    }
    EXPECT_GT(hits, 90) << "the random layout should give both hits and misses";
    EXPECT_LT(hits, 330);
}

TEST(ShapeCastTest, SweptOverlapSeesWhatTheStepJumpedOver) {
    // A ball of 0.1 that moved 4 units along z in one step, past a ball of 0.3 at z = 2.
    const CollisionShape end = CollisionShape::Sphere({0, 0, 4}, 0.1f);
    // The radii add to 0.4, so the touch begins when the moving centre is at z = 1.6. A target 0.5
    // to the side stays out of reach.
    const CollisionShape thin = CollisionShape::Sphere({0, 0, 2}, 0.3f);
    float toi = -1;
    // The end position alone shows no overlap, so the hit below must come from the move.
    ASSERT_FALSE(end.Overlaps(thin));
    ASSERT_TRUE(SweptOverlap(end, {0, 0, 4}, thin, toi));
    EXPECT_NEAR(toi, 1.6f / 4.0f, 1e-5f);
    // The same move, but sideways of it.
    EXPECT_FALSE(SweptOverlap(end, {0, 0, 4}, CollisionShape::Sphere({0.5f, 0, 2}, 0.3f), toi));
    // Touching from the start, and only near the end (at z = 3.9 of the 0..4 move).
    EXPECT_TRUE(SweptOverlap(end, {0, 0, 4}, CollisionShape::Sphere({0, 0, 0}, 0.3f), toi));
    // A touch at the start must give exactly 0, so no tolerance is allowed here.
    EXPECT_EQ(toi, 0.0f);
    EXPECT_TRUE(SweptOverlap(end, {0, 0, 4}, CollisionShape::Sphere({0, 0, 4.3f}, 0.3f), toi));
    EXPECT_NEAR(toi, 3.9f / 4.0f, 1e-5f);
}

}  // namespace
}  // namespace Engine
