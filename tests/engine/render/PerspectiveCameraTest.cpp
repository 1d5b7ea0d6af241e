/*
 * Checks the projection from world to screen and back to a ray, with one camera shared by the
 * tests. Pixel y grows downwards, and a point behind the camera yields no result, so callers must
 * test the optional before reading it.
 */
#include <gtest/gtest.h>

#include "engine/render/PerspectiveCamera.h"

namespace Engine {
namespace {

PerspectiveCamera LaneCamera() {
    PerspectiveCamera camera;
    camera.viewport = {200, 400};
    camera.position = {0, 10, -10};
    camera.LookAt({0, 0, 0});
    return camera;
}

TEST(PerspectiveCameraTest, ThePointLookedAtProjectsToTheViewportCentre) {
    const PerspectiveCamera camera = LaneCamera();
    auto p = camera.WorldToScreen({0, 0, 0});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->pixel.x, 100.0f, 1e-3f);
    EXPECT_NEAR(p->pixel.y, 200.0f, 1e-3f);
    // The camera is 10 up and 10 back from the origin, so the distance is sqrt(100 + 100), about
    // 14.14.
    EXPECT_NEAR(p->depth, std::sqrt(200.0f), 1e-3f);
}

TEST(PerspectiveCameraTest, RightIsRightUpIsUpAndFarIsSmaller) {
    const PerspectiveCamera camera = LaneCamera();
    auto right = camera.WorldToScreen({1, 0, 0});
    auto up = camera.WorldToScreen({0, 1, 0});
    ASSERT_TRUE(right && up);
    EXPECT_GT(right->pixel.x, 100.0f);
    EXPECT_LT(up->pixel.y, 200.0f);
    EXPECT_GT(camera.PixelsPerUnitAt(5.0f), camera.PixelsPerUnitAt(50.0f));
}

TEST(PerspectiveCameraTest, PointsBehindTheCameraDoNotProject) {
    const PerspectiveCamera camera = LaneCamera();
    // From the camera this point is offset (0, 10, -20), which is opposite to the view direction
    // (0, -1, 1).
    EXPECT_FALSE(camera.WorldToScreen({0, 20, -30}));
}

TEST(PerspectiveCameraTest, ScreenRayPassesThroughTheProjectedPoint) {
    const PerspectiveCamera camera = LaneCamera();
    const glm::vec3 world(2.0f, 0.5f, 3.0f);
    auto p = camera.WorldToScreen(world);
    ASSERT_TRUE(p);
    const Ray ray = camera.ScreenPointToRay(p->pixel);
    const glm::vec3 toPoint = glm::normalize(world - ray.origin);
    // The dot product of two unit vectors reaches 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Engine
