// Tests of the travelled-path record: building order, restart and resume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/world/AreaPathRecorder.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Stands in for the world generator: only its node-start event.
struct NodeSource {
    Engine::Event<const std::string&, std::int32_t> OnStartCreateAreaNode;
};

// The world must be registered before a recorder is created or looked up through Instance. It is
// cleared in TearDown, while the world member still exists.
class AreaPathRecorderTest : public ::testing::Test {
protected:
    void SetUp() override { Framework::SingletonWorld::Set(&world); }
    void TearDown() override { Framework::SingletonWorld::Set(nullptr); }

    Engine::World world;
    NodeSource source;
};

using Ids = std::vector<std::string>;

TEST_F(AreaPathRecorderTest, RecordsEveryBuiltNodeInOrder) {
    auto& recorder = world.CreateObject("Recorder").AddComponent<AreaPathRecorder>();
    // Puts in an entry that Init has to throw away, so the empty list checked below is not just
    // the initial state.
    recorder.InitRecordNode({"stale"});
    recorder.Init(source);
    EXPECT_TRUE(recorder.TraveledNodeIDList().empty());
    source.OnStartCreateAreaNode("1_0", 1);
    source.OnStartCreateAreaNode("2_1", 2);
    source.OnStartCreateAreaNode("3_0", 3);
    EXPECT_EQ(recorder.TraveledNodeIDList(), (Ids{"1_0", "2_1", "3_0"}));
    // Compares addresses, not contents: Instance must lead to this very component and hand out its
    // list by reference.
    EXPECT_EQ(&recorder.TraveledNodeIDList(), &AreaPathRecorder::Instance()->TraveledNodeIDList());
}

TEST_F(AreaPathRecorderTest, ARestartEmptiesTheListAndAResumeReplacesIt) {
    Quarn::Testing::RunManagers managers{world};
    GameManager& manager = managers.Run();
    ASSERT_NE(manager.GetAreaPathRecorder(), nullptr);
    AreaPathRecorder& recorder = *manager.GetAreaPathRecorder();
    recorder.Init(source);
    world.Step(kFrame);  // starts the recorder, which then listens for restarts
    source.OnStartCreateAreaNode("1_0", 1);
    // The restart empties the list but keeps the link to the node source: "2_0" is recorded below
    // without another Init.
    manager.GameRestart();
    EXPECT_TRUE(recorder.TraveledNodeIDList().empty());
    source.OnStartCreateAreaNode("2_0", 2);
    EXPECT_EQ(recorder.TraveledNodeIDList(), (Ids{"2_0"}));

    // A resume replaces what was there, so "2_0" disappears, and later nodes are appended after
    // the restored ones.
    recorder.InitRecordNode({"1_0", "2_1"});
    source.OnStartCreateAreaNode("3_1", 3);
    EXPECT_EQ(recorder.TraveledNodeIDList(), (Ids{"1_0", "2_1", "3_1"}));

    // Once the recorder is gone, neither event reaches it.
    recorder.GetSceneObject().Destroy();
    // The step lets the destruction take effect before the two events are raised again.
    world.Step(kFrame);
    manager.GameRestart();
    source.OnStartCreateAreaNode("4_0", 4);
    EXPECT_FALSE(AreaPathRecorder::IsExist());
}

}  // namespace

}  // namespace Quarn::Game
