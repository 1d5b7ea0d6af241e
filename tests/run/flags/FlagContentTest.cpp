// The shipped flag-gate group end to end: the hero running down one side takes that flag only.
#include <gtest/gtest.h>

#include <vector>

#include "content/run/flags/FlagContent.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/flags/FlagBuffItem.h"
#include "run/flags/FlagGroupCreator.h"
#include "tests/run/npc/LaneContact.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Content {
namespace {

// Replaces the random deal with fixed bonuses, has the creator place a group at z = 10, steps a
// hero body through it along x = 0.45, then reads the run's player sheet to see which bonus
// arrived.
TEST(FlagContentTest, HeroRunningDownTheRightTakesTheRightFlagOnly) {
    Testing::LaneWorld lane;
    Engine::World& world = lane.world;
    Engine::HeadlessDriver& driver = lane.driver;
    Quarn::Testing::RunManagers managers{world};
    Game::GameManager& run = managers.Run();
    // The run's own flag creator with the shipped group, dealing two known flags.
    ASSERT_NE(run.m_FlagManager.Get(), nullptr);
    Flag::FlagGroupCreator& creator = *run.m_FlagManager.Get();
    creator.GetRandomFlagBuff = [](int count) {
        std::vector<Game::BuffData> dealt{{1, "Def", 2.0f, "Blue"}, {1, "CritRate", 0.1f, "Green"}};
        // Never hands out more than was asked for or more than the two entries: a count of 1
        // leaves only Def, a count of 3 still gives both.
        dealt.resize(static_cast<std::size_t>(count) < dealt.size() ? count : dealt.size());
        return dealt;
    };
    driver.RunFrames(1);
    Flag::FlagGroupManager* group = creator.CreateFlag(1, 10.0f);
    ASSERT_NE(group, nullptr);
    // Guards the flags[1] access at the end, which would be out of range on a smaller group.
    ASSERT_EQ(group->flags.size(), 2u);

    Engine::SceneObject& hero = Testing::MakeLaneBody(world, "Hero", {0.45f, 0, 0}, 0.3f);
    hero.AddComponent<Game::BaseHero>().gameManager = &run;
    // The last step is z = 13.75, well past the gate, and each 0.25 advance is shorter than the
    // body's 0.3 radius.
    for (float z = 0; z < 14; z += 0.25f) {
        Testing::StepBodyTo(driver, hero, {0.45f, 0, z});
    }
    // Exact comparison works because the bonus is added to a stat that starts at zero.
    EXPECT_EQ(run.m_PlayerData().CritRate, 0.1f);
    EXPECT_EQ(run.m_PlayerData().Def, 0.0f);
    EXPECT_FALSE(group->flags[1]->GetSceneObject().ActiveSelf());
}

}  // namespace
}  // namespace Quarn::Content
