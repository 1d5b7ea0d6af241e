// The authored stage: a hero runs down the built lane, the ground leapfrogs it, the camera
// follows.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/run/stage/StageContent.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/render/anim/Animator.h"
#include "run/camera/FollowCamera.h"
#include "run/pools/EffectPoolManager.h"
#include "run/pools/HeroCastObjPoolManager.h"
#include "run/world/TerrainManager.h"
#include "tests/content/run/stage/StageFixture.h"

namespace Quarn::Testing {

namespace {

// Layer names are shared by the whole process, so they are reset before and after. With "Obstacle"
// already on layer 12, BuildStage must leave it there and not give its own layer the same name.
TEST(StageLayersTest, TheStageNamesTheObstacleLayerOnlyWhenNoLayerHasThatName) {
    Engine::PhysicsLayers::ResetToDefaults();
    Engine::PhysicsLayers::SetName(12, "Obstacle");
    Engine::World world;
    Content::BuildStage(world.CreateObject("probe").GetScene(), nullptr, nullptr);
    EXPECT_EQ(Engine::PhysicsLayers::NameToLayer("Obstacle"), 12);
    EXPECT_TRUE(Engine::PhysicsLayers::NameOf(Content::kObstacleLayer).empty());
    Engine::PhysicsLayers::ResetToDefaults();
}

class StageContentTest : public StageFixture {
protected:
    StageContentTest() : templates(world) {
        // The base fixture has already named the obstacle layer. Taking the name away again makes
        // BuildStage set it, which the test below checks.
        Engine::PhysicsLayers::ResetToDefaults();
        stage = Content::BuildStage(heroObject->GetScene(), &templates, nullptr);
        // The hero gets its animator before it is attached, because the mover does not run without
        // one.
        world.CreateObject("Body", heroObject).AddComponent<Engine::Animator>();
        Content::AttachHeroToStage(stage, *heroObject, manager);
    }

    Engine::TemplateRegistry templates;
    Content::StageObjects stage;
};

TEST_F(StageContentTest, TheHeroRunsDownTheLaneOverGroundThatKeepsUpWithIt) {
    EXPECT_EQ(Engine::PhysicsLayers::NameToLayer("Obstacle"), Content::kObstacleLayer);
    ASSERT_NE(Game::HeroCastObjPoolManager::Instance(), nullptr);
    ASSERT_NE(Effect::EffectPoolManager::Instance(), nullptr);
    EXPECT_TRUE(Effect::EffectPoolManager::Instance()->isVFXOn);

    Frames(60 * 40);  // forty seconds of running: 50 units at 1.25 per second
    const float heroZ = heroObject->GetTransform().Position().z;
    EXPECT_NEAR(heroZ, 50.0f, 0.1f);
    ASSERT_EQ(stage.terrain->curActiveTerrains.size(), 4u);
    // Starting values far outside the lane, so the first piece replaces both.
    float nearest = 1e9f;
    float farthest = -1e9f;
    for (const auto& piece : stage.terrain->curActiveTerrains) {
        const float z = piece->GetTransform().Position().z;
        nearest = std::min(nearest, z);
        farthest = std::max(farthest, z);
    }
    // With the hero at 50, some piece must lie at 47.5 or less. A piece counts as reaching 20 past
    // its position, so the farthest has to stand at 70 or more for the ground to reach 90. Four
    // pieces can only do this if those left behind are moved ahead during the run.
    EXPECT_LE(nearest, heroZ - 2.5f) << "ground lies behind the hero";
    EXPECT_GE(farthest + 20.0f, heroZ + 40.0f) << "and well ahead of it";
    // The rig should be near 48.2. It is compared with the hero's real position, so the small
    // drift allowed above does not count here.
    EXPECT_NEAR(stage.follow->GetTransform().Position().z, heroZ - 1.8f, 0.05f);
    EXPECT_NE(heroObject->GetComponent<Creature::Enemy::PlayerMoveManager>(), nullptr);
}

}  // namespace

}  // namespace Quarn::Testing
