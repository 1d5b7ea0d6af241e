// Tests of TemplateRegistry: asynchronous loads and instantiations by key, and their failures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "tests/support/StepUntil.h"

namespace Engine {
namespace {

// The driver steps the same world the registry builds into, so a pending request moves on when a
// test runs frames. world_ is declared first because the other two are constructed from it and are
// destroyed before it.
class TemplateRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry_.Register(
            "Enemy", [](SceneObject& root) { root.GetScene().CreateObject("HealthBar", &root); });
        // Creates a child before throwing, so a failed instantiation has something half-built to
        // take down again. The exception text is expected back in the handle's error.
        registry_.Register("Broken", [](SceneObject& root) {
            root.GetScene().CreateObject("HalfBuilt", &root);
            throw std::runtime_error("missing sprite");
        });
    }
    // Serves load and instance handles alike. A timeout ends just this helper, so the calling test
    // still runs its own status checks.
    void Finish(const auto& handle) {
        ASSERT_TRUE(Quarn::Testing::StepUntil(driver_, [&] { return handle.IsDone(); }));
    }

    World world_;
    HeadlessDriver driver_{world_};
    TemplateRegistry registry_{world_};
};

TEST_F(TemplateRegistryTest, LoadsAndInstantiatesUnderAParent) {
    SceneObject& parent = world_.CreateObject("Enemies");
    auto load = registry_.LoadAsync("Enemy");
    auto instance = registry_.InstantiateAsync("Enemy", &parent);
    // No frame has run since the requests, so both are still pending here.
    EXPECT_EQ(load.Status(), AssetStatus::Loading);
    EXPECT_EQ(instance.Get(), nullptr);
    Finish(instance);
    Finish(load);
    ASSERT_EQ(load.Status(), AssetStatus::Succeeded);
    EXPECT_EQ(load.Get()->Key(), "Enemy");
    ASSERT_EQ(instance.Status(), AssetStatus::Succeeded);
    SceneObject* enemy = instance.Get();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->Parent(), &parent);
    EXPECT_NE(enemy->FindChild("HealthBar"), nullptr);

    SceneObject* copy = load.Get()->Instantiate(world_, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), nullptr);

    // Letting go of the handle also removes the instance from its parent, seen one frame later.
    // The copy made above was never under this parent, so the count drops to 0.
    instance.Release();
    driver_.RunFrames(1);
    EXPECT_EQ(parent.ChildCount(), 0u);
}

TEST_F(TemplateRegistryTest, FailuresLeaveNothingBehind) {
    SceneObject& parent = world_.CreateObject("Parent");
    SceneObject& doomed = world_.CreateObject("Doomed");
    LogCapture log;
    auto unknown = registry_.InstantiateAsync("Nope", &parent);
    auto broken = registry_.InstantiateAsync("Broken", &parent);
    auto orphan = registry_.InstantiateAsync("Enemy", &doomed);
    auto unknownLoad = registry_.LoadAsync("Nope");
    // The request for this parent is already pending, so it has to notice the loss when it
    // completes.
    doomed.Destroy();
    auto released = registry_.InstantiateAsync("Enemy", &parent);
    // Given up before a frame ran: it must add neither a child nor an error.
    released.Release();
    Finish(unknown);
    Finish(broken);
    Finish(orphan);
    Finish(unknownLoad);
    driver_.RunFrames(1);

    EXPECT_EQ(unknown.Status(), AssetStatus::Failed);
    EXPECT_NE(unknown.Error().find("\"Nope\""), std::string::npos);
    EXPECT_EQ(unknownLoad.Status(), AssetStatus::Failed);
    EXPECT_EQ(broken.Status(), AssetStatus::Failed);
    EXPECT_NE(broken.Error().find("missing sprite"), std::string::npos);
    EXPECT_EQ(orphan.Status(), AssetStatus::Failed);
    EXPECT_NE(orphan.Error().find("parent"), std::string::npos);
    EXPECT_EQ(parent.ChildCount(), 0u);
    // One error each for unknown, broken, orphan and unknownLoad; the released request logs none.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

}  // namespace
}  // namespace Engine
