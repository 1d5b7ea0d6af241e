// Tests of the timed buffs: applied and undone exactly, refreshed, stacked, removed, and timed
// in game time through the frame loop.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "run/buffs/TempBuffManager.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {
namespace {

// 1/16 s frames keep the game clock exact: the 0.1 s checks come every 0.125 s.
constexpr float kFrame = 1.0f / 16.0f;

// Runs a real TempBuffManager in a headless world and records its three events as strings in
// heard, so a test can check their order along with the values on the player's sheet. The
// listeners capture the fixture, which is sound because TearDown destroys the managers before the
// fixture's members go. Sheet values are compared exactly: an undo has to restore the old number
// without a rounding remainder.
class TempBuffManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Framework::SingletonWorld::Set(&world);
        managers.emplace(world);
        run = &managers->Run();
        buffs = TempBuffManager::Instance();
        ASSERT_NE(buffs, nullptr) << "the run scene's timed buffs";
        buffs->OnAddTempBuff.Add([this](const TempBuffManager::TempBuffPtr& buff) {
            heard.push_back("add " + buff->buffSourceName + " " + buff->buffKey);
        });
        buffs->OnClearBuff.Add([this](const std::string& source, const std::string& key) {
            heard.push_back("clear " + source + " " + key);
        });
        buffs->OnTempBuffTimeUp.Add(
            [this](const std::string& source) { heard.push_back("timeup " + source); });
        // One frame passes before the test body adds a buff, so the manager is already running by
        // then.
        driver.RunFrames(1);
    }
    void TearDown() override {
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
    }

    PlayerData& Sheet() { return run->m_PlayerData(); }
    double Now() const { return world.GetTime().time; }
    // Runs frames until the game clock has advanced by seconds.
    void RunGameSeconds(double seconds) {
        const double end = Now() + seconds;
        driver.RunUntil([&] { return Now() >= end - 1e-9; }, 100000);
    }
    // Hands over the events and empties the list, so the next check sees only what happened since.
    // Some tests call it just to drop the events of their setup.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

    Engine::World world;
    Engine::HeadlessDriver driver{world, kFrame};
    std::optional<Quarn::Testing::RunManagers> managers;
    GameManager* run = nullptr;
    TempBuffManager* buffs = nullptr;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(TempBuffManagerTest, MultiplyingBuffIsUndoneWhenItsTimeRunsOut) {
    ASSERT_EQ(Sheet().DefMultiplier, 1.0f);
    buffs->AddBuff("Scroll_HardDefense", "DefMultiplier", 0.8f, 5.0f, false);
    EXPECT_EQ(Sheet().DefMultiplier, 0.8f);
    EXPECT_EQ(Take(), Heard{"add Scroll_HardDefense DefMultiplier"});

    RunGameSeconds(4.875);  // the check before the fifth second
    EXPECT_EQ(Sheet().DefMultiplier, 0.8f);
    EXPECT_TRUE(Take().empty());
    // With a check each 0.125 s, 5 s falls on the 40th check; the step above stopped at the 39th.
    // The clear event comes before the time-up of its source.
    RunGameSeconds(0.125);  // the check at 5 s
    EXPECT_EQ(Sheet().DefMultiplier, 1.0f);
    EXPECT_EQ(Take(),
              (Heard{"clear Scroll_HardDefense DefMultiplier", "timeup Scroll_HardDefense"}));
    EXPECT_TRUE(buffs->ActiveBuffs().empty());
}

// A repeated add replaces the entry instead of stacking: the sheet ends at +15, not +25. The old
// entry is undone and announced as cleared before the new one is added. The second add at 1.5 s
// moves the end from 2 s to 3.5 s.
TEST_F(TempBuffManagerTest, SameSourceAndKeyReplacesAndRestartsTheTime) {
    const float def = Sheet().Def;
    buffs->AddBuff("Pet_A_03", "Def", 10.0f, 2.0f, false);
    RunGameSeconds(1.5);
    buffs->AddBuff("Pet_A_03", "Def", 15.0f, 2.0f, false);
    EXPECT_EQ(Sheet().Def, def + 15.0f);
    EXPECT_EQ(Take(), (Heard{"add Pet_A_03 Def", "clear Pet_A_03 Def", "add Pet_A_03 Def"}));
    ASSERT_EQ(buffs->ActiveBuffs().size(), 1u);
    ASSERT_EQ(buffs->ActiveBuffs()[0].buffs.size(), 1u);

    RunGameSeconds(1.875);  // 3.375 s after the first add: the first time would be over
    EXPECT_EQ(Sheet().Def, def + 15.0f);
    RunGameSeconds(0.125);
    EXPECT_EQ(Sheet().Def, def);
}

// The last argument hides a buff: neither the add nor the clear caused by replacing it is
// announced. Values still change, from 0.25 to 0.5, and running out is announced like that of a
// shown buff.
TEST_F(TempBuffManagerTest, HiddenRefreshIsSilentButItsExpiryIsHeard) {
    buffs->AddBuff("Scroll_SkyWalker", "CritRate", 0.25f, 1.0f, true);
    buffs->AddBuff("Scroll_SkyWalker", "CritRate", 0.5f, 1.0f, true);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Sheet().CritRate, 0.5f);
    RunGameSeconds(1.0);
    EXPECT_EQ(Sheet().CritRate, 0.0f);
    EXPECT_EQ(Take(), (Heard{"clear Scroll_SkyWalker CritRate", "timeup Scroll_SkyWalker"}));
}

TEST_F(TempBuffManagerTest, SourceEndsWithItsFirstEntryAndUndoesEveryEntry) {
    buffs->AddBuff("Scroll_BerserkWill", "CritRate", 0.25f, 5.0f, false);
    buffs->AddBuff("Scroll_BerserkWill", "Def", 4.0f, 60.0f, false);
    // The same key under another source stacks.
    buffs->AddBuff("Pet_C_03", "CritRate", 0.5f, 60.0f, false);
    EXPECT_EQ(Sheet().CritRate, 0.75f);
    EXPECT_EQ(Sheet().Def, 4.0f);
    Take();

    // The first entry's 5 s decide for the whole source, so Def goes too with 55 s of its own
    // left. Entries are cleared in the order they were added, followed by a single time-up.
    // CritRate falls from 0.75 to the 0.5 of the other source.
    RunGameSeconds(5.0);
    EXPECT_EQ(Sheet().CritRate, 0.5f);
    EXPECT_EQ(Sheet().Def, 0.0f);
    EXPECT_EQ(Take(), (Heard{"clear Scroll_BerserkWill CritRate", "clear Scroll_BerserkWill Def",
                             "timeup Scroll_BerserkWill"}));
    ASSERT_EQ(buffs->ActiveBuffs().size(), 1u);
    EXPECT_EQ(buffs->ActiveBuffs()[0].source, "Pet_C_03");
}

// Two different ways to hold the time: a zero timeScale stops the game clock itself, while a
// disabled manager lets the clock run on without ageing its buffs. After 10 s paused and 3 s
// disabled the buff still has its full second, so it survives 0.875 s more and is gone by 1.125 s.
TEST_F(TempBuffManagerTest, PausedGameAndDisabledManagerKeepTheTime) {
    buffs->AddBuff("ReviveSheild", "ReviveDefMultiplier", 0.5f, 1.0f, false);
    world.GetTime().timeScale = 0.0f;
    driver.RunSeconds(10.0);
    EXPECT_EQ(Sheet().ReviveDefMultiplier, 0.5f);
    world.GetTime().timeScale = 1.0f;

    buffs->SetEnabled(false);
    RunGameSeconds(3.0);
    EXPECT_EQ(Sheet().ReviveDefMultiplier, 0.5f);
    buffs->SetEnabled(true);
    RunGameSeconds(0.875);
    EXPECT_EQ(Sheet().ReviveDefMultiplier, 0.5f);
    RunGameSeconds(0.25);
    EXPECT_EQ(Sheet().ReviveDefMultiplier, 1.0f);
}

// The durations are far longer than the test, so RemoveBuff alone can end these entries. It undoes
// the whole source in the order of adding. The cooldown multiplier starts at 0.8 on a fresh sheet,
// so halving gives 0.4 and the removal must bring back 0.8.
TEST_F(TempBuffManagerTest, RemovalUndoesAtOnceWithoutTimeUp) {
    buffs->RemoveBuff("Scroll_CurseCount");  // none: nothing
    EXPECT_TRUE(Take().empty());

    buffs->AddBuff("Scroll_CurseCount", "Def", 3.0f, 2147483648.0f, false);
    buffs->AddBuff("Scroll_CurseCount", "", 0.0f, 2147483648.0f, false);  // keeps time only
    buffs->AddBuff("Scroll_CurseCount", "NormalAtk_CoolDownMultiplier", 0.5f, 99999.0f, false);
    EXPECT_EQ(Sheet().NormalAtk_CoolDownMultiplier, 0.4f);
    Take();
    buffs->RemoveBuff("Scroll_CurseCount");
    EXPECT_EQ(Sheet().Def, 0.0f);
    EXPECT_EQ(Sheet().NormalAtk_CoolDownMultiplier, 0.8f);
    EXPECT_EQ(Take(), (Heard{"clear Scroll_CurseCount Def", "clear Scroll_CurseCount ",
                             "clear Scroll_CurseCount NormalAtk_CoolDownMultiplier"}));
    EXPECT_TRUE(buffs->ActiveBuffs().empty());
}

TEST_F(TempBuffManagerTest, RemoveAllLeavesNoTimedBuffForARestart) {
    buffs->AddBuff("Scroll_HardDefense", "DefMultiplier", 0.8f, 5.0f, false);
    buffs->AddBuff("Pet_SS_03", "Def", 7.0f, 999999.0f, false);
    buffs->AddBuff("TempBuffTrigger", "CritRate", 0.25f, 10.0f, true);
    Take();
    buffs->RemoveAllBuff();
    EXPECT_EQ(Sheet().DefMultiplier, 1.0f);
    EXPECT_EQ(Sheet().Def, 0.0f);
    EXPECT_EQ(Sheet().CritRate, 0.0f);
    EXPECT_TRUE(buffs->ActiveBuffs().empty());
    // The clear of the hidden CritRate buff is announced like the others.
    EXPECT_EQ(Take(), (Heard{"clear Scroll_HardDefense DefMultiplier", "clear Pet_SS_03 Def",
                             "clear TempBuffTrigger CritRate"}));
    // 11 s pass the 5 s and 10 s durations, so a leftover timer would show up here as a late event
    // or as a second undo of the sheet.
    RunGameSeconds(11.0);  // nothing left to run out
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Sheet().DefMultiplier, 1.0f);
}

// A product with zero keeps no trace of the old value, so such a buff could not be undone. The add
// is dropped as a whole: no change, no entry, no event.
TEST_F(TempBuffManagerTest, MultiplyingByZeroIsRefused) {
    buffs->AddBuff("Scroll_HardDefense", "DefMultiplier", 0.0f, 5.0f, false);
    EXPECT_EQ(Sheet().DefMultiplier, 1.0f);
    EXPECT_TRUE(buffs->ActiveBuffs().empty());
    EXPECT_TRUE(Take().empty());
}

TEST_F(TempBuffManagerTest, CountdownReachesTheFirstEntryOfEachSource) {
    buffs->AddBuff("Scroll_BountyHunter", "Def", 1.0f, 1.0f, false);
    std::vector<float> remaining;
    buffs->ActiveBuffs()[0].buffs[0]->OnRemainTimeUpdate.Add(
        [&remaining](float seconds) { remaining.push_back(seconds); });
    // Half a second holds four checks, and the listener gets the time left at each one, starting
    // at 1 - 0.125 = 0.875. These are multiples of 1/8, so the floats compare exactly.
    RunGameSeconds(0.5);
    EXPECT_EQ(remaining, (std::vector<float>{0.875f, 0.75f, 0.625f, 0.5f}));
}

}  // namespace
}  // namespace Quarn::Game
