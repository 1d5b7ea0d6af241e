// Colliders keep the body that moves them between steps; these cases change the hierarchy
// above a collider (a new parent, a body made or destroyed there) and expect the contact
// rules to follow at the next step: two colliders moved by one body never touch.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

// Two overlapping trigger balls, each on its own object, under holders "A" and "B". Holder
// A carries a body; B carries one only where a case adds it.
struct Scene {
    explicit Scene(World& world)
        : a(world.CreateObject("A")),
          b(world.CreateObject("B")),
          first(world.CreateObject("first", &a)),
          second(world.CreateObject("second", &b)) {
        bodyA = &a.AddComponent<PhysicsBody>();
        firstBall = &first.AddComponent<SphereCollider>();
        firstBall->SetTrigger(true);
        secondBall = &second.AddComponent<SphereCollider>();
        secondBall->SetTrigger(true);
    }
    SceneObject& a;
    SceneObject& b;
    SceneObject& first;
    SceneObject& second;
    PhysicsBody* bodyA = nullptr;
    SphereCollider* firstBall = nullptr;
    SphereCollider* secondBall = nullptr;
};

struct Change {
    const char* name;
    std::function<void(Scene&)> setup;  // before the first steps
    bool touchingBefore;
    std::function<void(Scene&)> change;  // between the steps
    bool touchingAfter;
};

void Nothing(Scene&) {}

// Holder B under a new object "top" that carries a body, so that both balls have one above.
void UnderTop(Scene& s) {
    SceneObject& top = s.a.GetWorld().CreateObject("top");
    top.AddComponent<PhysicsBody>();
    s.a.SetParent(&top);
    s.b.SetParent(&top);
}

const Change kChanges[] = {
    {"moved under the object of the other's body", Nothing, true,
     [](Scene& s) { s.second.SetParent(&s.a); }, false},
    {"moved under the other ball's own object", Nothing, true,
     [](Scene& s) { s.second.SetParent(&s.first); }, false},
    {"its holder moved under the other's body", Nothing, true,
     [](Scene& s) { s.b.SetParent(&s.a); }, false},
    {"moved out from under the shared body", [](Scene& s) { s.second.SetParent(&s.a); }, false,
     [](Scene& s) { s.second.SetParent(&s.b); }, true},
    {"a body of its own added to its holder", Nothing, true,
     [](Scene& s) { s.b.AddComponent<PhysicsBody>(); }, true},
    {"a nearer body added below the shared one", [](Scene& s) { s.b.SetParent(&s.a); }, false,
     [](Scene& s) { s.b.AddComponent<PhysicsBody>(); }, true},
    {"the shared body destroyed", [](Scene& s) { s.second.SetParent(&s.a); }, false,
     [](Scene& s) { s.bodyA->Destroy(); }, true},
    {"the nearer body destroyed, leaving the one further up", UnderTop, true,
     [](Scene& s) { s.bodyA->Destroy(); }, false},
    {"the shared body disabled, which still carries them",
     [](Scene& s) { s.second.SetParent(&s.a); }, false,
     [](Scene& s) { s.bodyA->SetEnabled(false); }, false},
};

TEST(BodyLinkTest, ContactsFollowTheBodyThatMovesEachColliderAfterTheHierarchyChanges) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        PhysicsLayers::ResetToDefaults();
        World world;
        world.GetTime().fixedDeltaTime = 0.02f;
        HeadlessDriver driver(world, 0.02f);
        Scene scene(world);
        PhysicsWorld& physics = PhysicsWorld::Of(world);
        change.setup(scene);
        driver.RunFrames(2);
        EXPECT_EQ(physics.AreTouching(*scene.firstBall, *scene.secondBall), change.touchingBefore);
        change.change(scene);
        driver.RunFrames(2);
        EXPECT_EQ(physics.AreTouching(*scene.firstBall, *scene.secondBall), change.touchingAfter);
        EXPECT_EQ(scene.firstBall->AttachedBody(), scene.first.GetComponentInParent<PhysicsBody>());
        EXPECT_EQ(scene.secondBall->AttachedBody(),
                  scene.second.GetComponentInParent<PhysicsBody>());
    }
}

}  // namespace
}  // namespace Engine
