// Which hooks a component's type is seen to override: the frame loop and the physics world
// skip a component for a hook its type keeps empty, so a missed override would silence it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/HookList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

class Plain : public Component {};

class Updates : public Component {
public:
    void OnUpdate() override {}
};

class Enters : public Component {
public:
    void OnTriggerEnter(Collider&) override {}
};

// Overrides one class up, and adds a hook of its own below.
class StaysBase : public Component {
public:
    void OnTriggerStay(Collider&) override {}
};
// Overrides nothing itself, so its hook can only be found by looking at the base.
class StaysThroughBase : public StaysBase {};
class StaysAndExits : public StaysBase {
public:
    void OnTriggerExit(Collider&) override {}
};

// Hides its override: still an override.
class ExitsPrivately : public Component {
private:
    void OnTriggerExit(Collider&) override {}
};

// Two levels that each add a hook: the fixed update here and the trigger enter inherited from
// above.
class FixedAndEnters : public Enters {
public:
    void OnFixedUpdate() override {}
};

TEST(HookMaskTest, OverridesAreSeenInTheTypeAndInEveryBaseAboveIt) {
    // One component type with the mask it should give. The type is needed at compile time for
    // AddComponent, so each case wraps that call in a function and hands back the plain base
    // reference.
    struct Case {
        const char* name;
        std::function<Component&(SceneObject&)> add;
        // One bit for each overridden hook, joined with |; 0 stands for a type that overrides none
        // of them.
        uint8_t hooks;
    };
    const std::vector<Case> cases = {
        {"no hook", [](SceneObject& o) -> Component& { return o.AddComponent<Plain>(); }, 0},
        {"update only", [](SceneObject& o) -> Component& { return o.AddComponent<Updates>(); },
         kHookUpdate},
        {"enter", [](SceneObject& o) -> Component& { return o.AddComponent<Enters>(); },
         kHookTriggerEnter},
        {"stay in the base",
         [](SceneObject& o) -> Component& { return o.AddComponent<StaysThroughBase>(); },
         kHookTriggerStay},
        {"stay in the base, exit below",
         [](SceneObject& o) -> Component& { return o.AddComponent<StaysAndExits>(); },
         kHookTriggerStay | kHookTriggerExit},
        {"private exit",
         [](SceneObject& o) -> Component& { return o.AddComponent<ExitsPrivately>(); },
         kHookTriggerExit},
        {"fixed update below an enter",
         [](SceneObject& o) -> Component& { return o.AddComponent<FixedAndEnters>(); },
         kHookFixedUpdate | kHookTriggerEnter},
    };
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, so that the object's mask holds the hooks of this one
        // component.
        SceneObject& object = world.CreateObject(c.name);
        // Adds the component as well as checking it, so this has to come before the object's mask
        // is read.
        EXPECT_EQ(c.add(object).HookMask(), c.hooks);
        EXPECT_EQ(object.ComponentHooks(), c.hooks);
    }
}

TEST(HookMaskTest, AnObjectCountsTheHooksOfAllItsComponents) {
    World world;
    SceneObject& object = world.CreateObject("Holder");
    object.AddComponent<Enters>();
    object.AddComponent<Plain>();
    object.AddComponent<StaysThroughBase>();
    // The object's mask is the union over its components: enter from the first, nothing from the
    // plain one and stay from the third, which inherits it.
    EXPECT_EQ(object.ComponentHooks(), kHookTriggerEnter | kHookTriggerStay);
    SceneObject& child = world.CreateObject("Child", &object);
    child.AddComponent<Updates>();
    EXPECT_EQ(child.ComponentHooks(), kHookUpdate) << "a child's components are its own";
    // Read again after the child got its component: the update hook below must not show up in the
    // parent.
    EXPECT_EQ(object.ComponentHooks(), kHookTriggerEnter | kHookTriggerStay);
}

}  // namespace
}  // namespace Engine
