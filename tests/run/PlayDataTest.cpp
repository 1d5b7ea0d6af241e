// Tests of the run's world record: live lists by reference and the passed-area record.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/PlayData.h"

namespace Quarn::Game {

namespace {

// The record keeps addresses only, so distinct addresses stand in for enemies and flag groups
// (their classes live with the creatures and the world).
template <class T>
T* Fake(int index) {
    alignas(std::max_align_t) static unsigned char storage[8][16];
    return reinterpret_cast<T*>(storage[index]);
}

class PlayDataTest : public ::testing::Test {
protected:
    void SetUp() override { Framework::SingletonWorld::Set(&world); }
    void TearDown() override { Framework::SingletonWorld::Set(nullptr); }

    GameManager& MakeManager() {
        return world.CreateObject("GameManager").AddComponent<GameManager>();
    }

    Engine::World world;
};

TEST_F(PlayDataTest, RemovingTakesTheFirstOccurrenceAndIgnoresStrangers) {
    GameManager& manager = MakeManager();
    PlayData& data = manager.GameData();
    BaseEnemy* a = Fake<BaseEnemy>(0);
    BaseEnemy* b = Fake<BaseEnemy>(1);
    data.AddEnemy(a);
    data.AddEnemy(b);
    data.AddEnemy(a);
    data.RemoveEnemy(Fake<BaseEnemy>(2));
    EXPECT_EQ(data.Enemy(), (std::vector<BaseEnemy*>{a, b, a}));
    data.RemoveEnemy(a);
    EXPECT_EQ(data.Enemy(), (std::vector<BaseEnemy*>{b, a}));

    FlagGroupManager* flag = Fake<FlagGroupManager>(3);
    data.AddFlag(flag);
    data.RemoveFlag(flag);
    data.RemoveFlag(flag);
    EXPECT_TRUE(data.Flag().empty());
}

TEST_F(PlayDataTest, LeftAreasAreRecordedInOrderFromTheManagersEvent) {
    GameManager& manager = MakeManager();
    manager.OnLeaveCurrentArea.Invoke("node-1");
    manager.OnLeaveCurrentArea.Invoke("node-2");
    EXPECT_EQ(*manager.GameData().PassAreaID(), (std::vector<std::string>{"node-1", "node-2"}));
}

TEST_F(PlayDataTest, ClearingRecordsGivesNewListsWhileHoldersKeepTheOldContents) {
    GameManager& manager = MakeManager();
    PlayData& data = manager.GameData();
    data.SavePassAreaID("node-1");
    data.SaveBeatBossIdx("area-3");
    data.SaveBeatBossIdx("area-3");
    const auto passedBefore = data.PassAreaID();
    const auto bossesBefore = data.BeatBossRecord();

    data.ClearPassAreaRecord();
    data.ClearBeatBossRecord();

    EXPECT_TRUE(data.PassAreaID()->empty());
    EXPECT_TRUE(data.BeatBossRecord()->empty());
    EXPECT_EQ(*passedBefore, (std::vector<std::string>{"node-1"}));
    EXPECT_EQ(*bossesBefore, (std::vector<std::string>{"area-3", "area-3"}));
}

TEST_F(PlayDataTest, EnemyAndFlagListsAreEmptiedInPlaceAndTheHeroStays) {
    GameManager& manager = MakeManager();
    PlayData& data = manager.GameData();
    data.AddEnemy(Fake<BaseEnemy>(0));
    const std::vector<BaseEnemy*>* list = &data.Enemy();
    data.ClearEnemy();
    data.ClearFlag();
    EXPECT_EQ(&data.Enemy(), list);
    EXPECT_TRUE(data.Enemy().empty());
    EXPECT_EQ(data.Hero(), nullptr);
}

}  // namespace
}  // namespace Quarn::Game
