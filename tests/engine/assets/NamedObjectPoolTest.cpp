// Tests of NamedObjectPool: reuse, placement, refused double despawns and timed despawns.
#include <gtest/gtest.h>

#include "engine/assets/NamedObjectPool.h"
#include "engine/assets/ObjectPoolRegistry.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

class NamedObjectPoolTest : public ::testing::Test {
protected:
    World world_;
    HeadlessDriver driver_{world_, 0.1f};
    ObjectTemplate spark_{"Spark",
                          [](SceneObject& root) { root.GetScene().CreateObject("Glow", &root); }};
};

TEST_F(NamedObjectPoolTest, SpawnPlacesAndDespawnKeepsForReuse) {
    ObjectPoolRegistry pools(world_);
    NamedObjectPool& pool = pools.Pool("EffectPool");
    EXPECT_EQ(&pools.Pool("EffectPool"), &pool);
    SceneObject& parent = world_.CreateObject("Hero");

    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    SceneObject* first = pool.Spawn(spark_, {1, 2, 3}, turned, &parent);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->Parent(), &parent);
    EXPECT_NEAR(first->GetTransform().Position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(first->GetTransform().Rotation(), turned), 1.0f, 1e-5f);
    EXPECT_TRUE(pool.IsSpawned(first));

    EXPECT_TRUE(pool.Despawn(first));
    EXPECT_FALSE(first->ActiveInHierarchy());
    EXPECT_EQ(pool.CountKept("Spark"), 1u);
    LogCapture log;
    EXPECT_FALSE(pool.Despawn(first));  // already back: refused
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
    EXPECT_EQ(pool.CountKept("Spark"), 1u);

    SceneObject* second = pool.Spawn(spark_, {5, 0, 0}, glm::quat(1, 0, 0, 0), nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->Parent(), nullptr);
    EXPECT_NEAR(second->GetTransform().Position().x, 5.0f, 1e-5f);
    EXPECT_EQ(pool.CountKept("Spark"), 0u);

    SceneObject& stranger = world_.CreateObject("Stranger");
    EXPECT_FALSE(pool.Despawn(&stranger));
}

TEST_F(NamedObjectPoolTest, DelayedDespawnWaitsAndNeverCutsALaterLifeShort) {
    NamedObjectPool pool(world_, "EffectPool");
    SceneObject* effect = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(pool.Despawn(effect, 1.0f));
    driver_.RunFrames(5);  // half a second
    EXPECT_TRUE(pool.IsSpawned(effect));
    driver_.RunFrames(6);
    EXPECT_FALSE(pool.IsSpawned(effect));
    EXPECT_EQ(pool.CountKept("Spark"), 1u);

    SceneObject* reused = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(pool.Despawn(reused, 1.0f));
    ASSERT_TRUE(pool.Despawn(reused));  // back at once
    SceneObject* again = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(again, reused);
    driver_.RunFrames(15);
    EXPECT_TRUE(pool.IsSpawned(again));  // the old delayed despawn belonged to the earlier life
}

TEST_F(NamedObjectPoolTest, KeepsAtMostItsLimitAndForgetsDestroyedObjects) {
    NamedObjectPool pool(world_, "Small", 2);
    std::vector<SceneObject*> spawned;
    for (int i = 0; i < 3; ++i) {
        spawned.push_back(pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0)));
    }
    for (SceneObject* object : spawned) {
        pool.Despawn(object);
    }
    driver_.RunFrames(1);
    EXPECT_EQ(pool.CountKept("Spark"), 2u);

    SceneObject& parent = world_.CreateObject("Parent");
    SceneObject* child = pool.Spawn(spark_, {}, glm::quat(1, 0, 0, 0), &parent);
    EXPECT_EQ(pool.CountSpawned(), 1u);
    parent.Destroy();
    driver_.RunFrames(1);
    EXPECT_EQ(pool.CountSpawned(), 0u);
    EXPECT_EQ(pool.CountKept("Spark"), 1u);
    (void)child;
}

}  // namespace
}  // namespace Engine
