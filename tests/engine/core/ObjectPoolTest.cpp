/*
 * Checks that a pool hands released items out again, limits how many it keeps, refuses an item
 * released twice and drops items that died while they were kept. Two tests pool plain int pointers
 * and count the calls of the pool's callbacks; the third pools refs to scene objects, whose life
 * is ruled by a world.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace {

struct Counters {
    int created = 0;
    int got = 0;
    int released = 0;
    int destroyed = 0;
};

// The storage owns the ints and the destroy callback only counts, so pointers stay valid for
// comparison after the pool has dropped them. Counters and storage are captured by reference and
// must outlive the pool's use.
Engine::ObjectPool<int*> MakePool(Counters& c, std::vector<std::unique_ptr<int>>& storage,
                                  size_t maxSize) {
    return Engine::ObjectPool<int*>(
        [&] {
            ++c.created;
            // Each int has its own allocation, so growing the vector doesn't change the addresses
            // already handed out.
            storage.push_back(std::make_unique<int>(0));
            return storage.back().get();
        },
        [&](int*&) { ++c.got; }, [&](int*&) { ++c.released; }, [&](int*&) { ++c.destroyed; }, true,
        4, maxSize);
}

TEST(ObjectPoolTest, ReusesReleasedItemsAndBoundsWhatItKeeps) {
    Counters c;
    std::vector<std::unique_ptr<int>> storage;
    auto pool = MakePool(c, storage, 2);
    int* a = pool.Get();
    int* b = pool.Get();
    int* d = pool.Get();
    EXPECT_EQ(c.created, 3);
    EXPECT_EQ(pool.CountActive(), 3u);
    EXPECT_TRUE(pool.Release(a));
    EXPECT_TRUE(pool.Release(b));
    EXPECT_TRUE(pool.Release(d));  // over the maximum: destroyed, not kept
    EXPECT_EQ(pool.CountInactive(), 2u);
    EXPECT_EQ(c.destroyed, 1);
    // a and b were kept, in that order, and d was over the limit, so b comes out first.
    EXPECT_EQ(pool.Get(), b);  // most recently kept first
    EXPECT_EQ(c.created, 3);
    EXPECT_EQ(c.got, 4);
    // The release callback also ran for d, the item that was then destroyed.
    EXPECT_EQ(c.released, 3);
}

TEST(ObjectPoolTest, DoubleReleaseIsRefusedAndLogged) {
    Engine::LogCapture capture;
    Counters c;
    std::vector<std::unique_ptr<int>> storage;
    auto pool = MakePool(c, storage, 10);
    int* a = pool.Get();
    EXPECT_TRUE(pool.Release(a));
    EXPECT_FALSE(pool.Release(a));
    EXPECT_EQ(pool.CountInactive(), 1u);
    // The refused release doesn't reach the callback, so the count stays at 1.
    EXPECT_EQ(c.released, 1);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "released twice"));
    // The item is handed out once, then a fresh one is made.
    EXPECT_EQ(pool.Get(), a);
    EXPECT_NE(pool.Get(), a);
}

TEST(ObjectPoolTest, DeadSceneObjectsAreDroppedWhenValidityIsSet) {
    Engine::World world;
    Engine::ObjectPool<Engine::Ref<Engine::SceneObject>> pool(
        [&] { return Engine::Ref<Engine::SceneObject>(world.CreateObject("pooled")); },
        [](auto& o) { o->SetActive(true); }, [](auto& o) { o->SetActive(false); });
    // Lets the pool ask whether a kept ref still leads to an object before it hands it out.
    pool.SetValidity([](const auto& o) { return static_cast<bool>(o); });
    auto first = pool.Get();
    pool.Release(first);
    EXPECT_FALSE(first->ActiveSelf());
    first->Destroy();
    // The destruction is carried out at the end of this frame; until then the ref would still read
    // as valid.
    world.Step(0.016f);
    auto second = pool.Get();
    EXPECT_TRUE(second);
    EXPECT_TRUE(second->ActiveSelf());
    // The dead object is no longer counted, only the new one made in its place.
    EXPECT_EQ(pool.CountAll(), 1u);
}

}  // namespace
