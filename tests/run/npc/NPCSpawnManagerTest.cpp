// The character spawner through the frame loop: one template load and one pool per
// configuration, however many characters are asked for at once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "creatures/npc/NPCSpawnManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/events/BusEvents.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Creature::NPC {
namespace {

// Drives the character spawner in a headless world where requests make progress as frames are run.
// SetUp registers two empty templates, points one configuration at each, hands the registry to the
// spawner and runs one frame before a test asks for anything. CreateNPC returns a task, and Finish
// pumps frames until that task is done and gives its object. The tests then compare the placed
// objects, the pool found under a configuration's address and the registry's running count of
// loads started.
class NPCSpawnManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        templates.Register("NPC/Angel", [](Engine::SceneObject&) {});
        templates.Register("NPC/Devil", [](Engine::SceneObject&) {});
        angel->AssetRefPrefab3D = Engine::ObjectTemplate("NPC/Angel", nullptr);
        devil->AssetRefPrefab3D = Engine::ObjectTemplate("NPC/Devil", nullptr);
        spawner = &world.CreateObject("NPCSpawnManager").AddComponent<NPCSpawnManager>();
        spawner->templates = &templates;
        root = &world.CreateObject("EventArea");
        driver.RunFrames(1);
    }

    // Null stands both for a request still open at the limit and for one that finished without an
    // object. Result throws on a faulted request, so a test that expects a failure waits by itself
    // instead of calling this.
    Engine::SceneObject* Finish(Engine::Task<Engine::SceneObject*>& request) {
        driver.RunUntil([&] { return request.IsDone(); }, 60);
        return request.IsDone() ? request.Result() : nullptr;
    }

    // The world is declared first so that it is destroyed last: the scope, the driver and the
    // registry below are all built on it.
    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Engine::HeadlessDriver driver{world, 1.0f / 60.0f};
    Engine::TemplateRegistry templates{world};
    std::shared_ptr<NPCConfig> angel = std::make_shared<NPCConfig>();
    std::shared_ptr<NPCConfig> devil = std::make_shared<NPCConfig>();
    NPCSpawnManager* spawner = nullptr;
    Engine::SceneObject* root = nullptr;
};

TEST_F(NPCSpawnManagerTest, TwoRequestsInOneFrameShareOneLoadAndOnePool) {
    auto first = spawner->CreateNPC(angel, root, {1, 0, 30});
    // No frame runs between the two calls, so this request arrives while the first one's load is
    // still open and has to join it.
    auto second = spawner->CreateNPC(angel, root, {-1, 0, 38});
    EXPECT_EQ(spawner->FindPool(angel.get()), nullptr) << "the pool waits for the load";
    Engine::SceneObject* a = Finish(first);
    Engine::SceneObject* b = Finish(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "a second character, not the first moved";
    EXPECT_EQ(templates.LoadsStarted(), 1);
    ASSERT_NE(spawner->FindPool(angel.get()), nullptr);
    EXPECT_EQ(spawner->FindPool(angel.get())->CountAll(), 2u);
    // Sharing a load must not mix up the placements: each object has to stand at the position
    // given in its own request.
    for (auto [object, at] : {std::pair{a, glm::vec3(1, 0, 30)}, {b, glm::vec3(-1, 0, 38)}}) {
        EXPECT_EQ(object->Parent(), root);
        EXPECT_EQ(object->GetTransform().Position(), at);
        EXPECT_TRUE(object->ActiveInHierarchy());
    }

    // A later request of the same configuration uses the pool it has.
    auto third = spawner->CreateNPC(angel, root, {0, 0, 50});
    EXPECT_NE(Finish(third), nullptr);
    EXPECT_EQ(templates.LoadsStarted(), 1);
}

TEST_F(NPCSpawnManagerTest, EachConfigurationGetsItsOwnPool) {
    auto a = spawner->CreateNPC(angel, root, {0, 0, 10});
    auto d = spawner->CreateNPC(devil, root, {0, 0, 20});
    Engine::SceneObject* angelObject = Finish(a);
    Engine::SceneObject* devilObject = Finish(d);
    ASSERT_NE(angelObject, nullptr);
    ASSERT_NE(devilObject, nullptr);
    // The object bears its template's name, which shows that neither configuration was served from
    // the other's template.
    EXPECT_EQ(angelObject->Name(), "NPC/Angel");
    EXPECT_EQ(devilObject->Name(), "NPC/Devil");
    EXPECT_NE(spawner->FindPool(angel.get()), spawner->FindPool(devil.get()));
    EXPECT_EQ(templates.LoadsStarted(), 2);
}

TEST_F(NPCSpawnManagerTest, FailedLoadFailsEveryWaitingRequestAndPlacesNothing) {
    auto missing = std::make_shared<NPCConfig>();
    // SetUp registers no template under this name, so the load fails.
    missing->AssetRefPrefab3D = Engine::ObjectTemplate("NPC/Nobody", nullptr);
    Engine::LogCapture log;
    auto first = spawner->CreateNPC(missing, root, {0, 0, 10});
    auto second = spawner->CreateNPC(missing, root, {0, 0, 10});
    driver.RunUntil([&] { return first.IsDone() && second.IsDone(); }, 60);
    ASSERT_TRUE(first.IsDone());
    ASSERT_TRUE(second.IsDone());
    EXPECT_TRUE(first.IsFaulted());
    EXPECT_TRUE(second.IsFaulted());
    EXPECT_THROW(first.Result(), std::runtime_error);
    EXPECT_THROW(second.Result(), std::runtime_error);
    // A failed load leaves no pool behind under the configuration's address.
    EXPECT_EQ(spawner->FindPool(missing.get()), nullptr);
    EXPECT_TRUE(root->Children().empty());
}

TEST_F(NPCSpawnManagerTest, LeavingTheRunLetsGoOfTemplatesAndPools) {
    auto first = spawner->CreateNPC(angel, root, {0, 0, 10});
    ASSERT_NE(Finish(first), nullptr);
    // The pool is looked up straight after the send with no frame in between, so the spawner has
    // to let go within the event itself.
    Bus::Send<Bus::OnLeaveInGame>();
    EXPECT_EQ(spawner->FindPool(angel.get()), nullptr);

    // A request during a load that the leaving overtakes places nothing.
    auto overtaken = spawner->CreateNPC(devil, root, {0, 0, 10});
    // The devil's load was requested just above and no frame has run since, so it is still open
    // when the run is left.
    Bus::Send<Bus::OnLeaveInGame>();
    // An overtaken request ends with a null object and not with a fault; a faulted one would throw
    // out of Finish.
    EXPECT_EQ(Finish(overtaken), nullptr);
    EXPECT_EQ(spawner->FindPool(devil.get()), nullptr);

    auto again = spawner->CreateNPC(angel, root, {0, 0, 10});
    EXPECT_NE(Finish(again), nullptr);
    // The count goes angel 1, devil 2, angel 3: the overtaken load is counted too, and the angel's
    // template is not kept across the leaving.
    EXPECT_EQ(templates.LoadsStarted(), 3) << "loaded afresh after leaving";
}

}  // namespace
}  // namespace Quarn::Creature::NPC
