/*
 * Checks how a world hands out its systems by type: Get makes one when the slot is empty, while
 * Find only looks and gives null. Counter is made on demand through its static CreateIn and counts
 * its creations in made, which is shared across tests, so those that read it set it to 0 first.
 * Installed is created by its owner, entering the slot in its constructor and giving it up in its
 * destructor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// A system made on first use, like physics or sound: a component of the persistent scene.
class Counter : public Component {
public:
    static Counter& CreateIn(World& world) {
        ++made;
        return world.Systems().CreateHost("[Counter]").AddComponent<Counter>();
    }
    static inline int made = 0;
};

// A system the app makes and installs, like the renderer.
struct Installed {
    // Keeps a reference to the world and uses it again in the destructor, so it has to be
    // destroyed before the world.
    explicit Installed(World& w) : world(w) { world.Systems().Install(*this); }
    ~Installed() { world.Systems().Remove(*this); }
    World& world;
};

TEST(WorldSystemsTest, FirstUseMakesOneSystemPerWorldAndEachWorldKeepsItsOwn) {
    Counter::made = 0;
    World first;
    World second;
    EXPECT_EQ(first.Systems().Find<Counter>(), nullptr);
    Counter& a = first.Systems().Get<Counter>();
    EXPECT_EQ(&first.Systems().Get<Counter>(), &a);
    EXPECT_EQ(first.Systems().Find<Counter>(), &a);
    EXPECT_EQ(second.Systems().Find<Counter>(), nullptr);
    Counter& b = second.Systems().Get<Counter>();
    EXPECT_NE(&a, &b);
    EXPECT_EQ(&b.GetWorld(), &second);
    EXPECT_EQ(Counter::made, 2);
}

TEST(WorldSystemsTest, ADestroyedSystemLeavesItsSlotAndTheNextUseMakesAFreshOne) {
    Counter::made = 0;
    World world;
    HeadlessDriver driver{world, 0.05f};
    Counter& old = world.Systems().Get<Counter>();
    old.GetSceneObject().Destroy();
    // Destroy takes effect within a frame, so one is run before the slot is expected to be empty.
    driver.RunFrames(1);
    EXPECT_EQ(world.Systems().Find<Counter>(), nullptr);
    world.Systems().Get<Counter>();
    EXPECT_EQ(Counter::made, 2);
}

TEST(WorldSystemsTest, AnInstalledSystemIsFoundUntilItGoesAndANewerOneIsNotRemovedByAnOlder) {
    World world;
    auto older = std::make_unique<Installed>(world);
    EXPECT_EQ(world.Systems().Find<Installed>(), older.get());
    Installed newer(world);
    EXPECT_EQ(world.Systems().Find<Installed>(), &newer);
    // Removing the older one must leave the slot alone, because newer holds it by now.
    older.reset();
    EXPECT_EQ(world.Systems().Find<Installed>(), &newer);
}

TEST(WorldSystemsTest, AnInstalledSystemLeavesItsSlotWhenItGoes) {
    World world;
    {
        Installed scoped(world);
        EXPECT_EQ(world.Systems().Find<Installed>(), &scoped);
    }
    EXPECT_EQ(world.Systems().Find<Installed>(), nullptr);
}

TEST(WorldSystemsTest, ANewWorldNeverSeesTheSystemsOfOneThatDied) {
    Counter::made = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Worlds made one after another may get the same address; an empty slot at the start of
        // each round shows that nothing carries over.
        auto world = std::make_unique<World>();
        EXPECT_EQ(world->Systems().Find<Counter>(), nullptr);
        EXPECT_EQ(&world->Systems().Get<Counter>().GetWorld(), world.get());
    }
    EXPECT_EQ(Counter::made, 3);
}

}  // namespace
}  // namespace Engine
