// Tests of the revive: health by difficulty at the end of the frame, the free charge's books,
// and the short shield that cuts enemy damage.
#include <gtest/gtest.h>

#include <limits>

#include "DropTestScene.h"
#include "engine/core/LogCapture.h"
#include "framework/events/BusEvents.h"
#include "run/buffs/TempBuffManager.h"
#include "run/revive/ReviveManager.h"

namespace Quarn::Game {
namespace {

using Testing::DropTestScene;

// Follows a revive from the bus event to the player sheet. The charge counters change as soon as
// the event is sent, the health returns when the frame ends, and a timed buff lowers the damage
// multiplier for 6 s. The amount of health is a plain function of the difficulty, cut toward zero:
// 2.019 x 50 = 100.95 gives 100, where rounding would give 101.
TEST(ReviveManagerTest, HealthIsFiftyTimesTheDifficultyTowardZero) {
    struct Case {
        float difficulty;
        std::int64_t health;
    };
    for (const Case c : {Case{12.3f, 615}, Case{1.0f, 50}, Case{2.019f, 100}, Case{7.5f, 375}}) {
        EXPECT_EQ(ReviveManager::ReviveHealth(c.difficulty), c.health) << c.difficulty;
    }
    // A broken difficulty still brings the hero back alive, and says so.
    for (const float broken : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Engine::LogCapture log;
        EXPECT_EQ(ReviveManager::ReviveHealth(broken), 1);
        EXPECT_GT(log.Count(Engine::LogLevel::Error), 0u);
    }
}

class ReviveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The run scene's timed buffs and revive manager.
        buffs = TempBuffManager::Instance();
        ASSERT_NE(buffs, nullptr);
        scene.driver.RunFrames(1);
        scene.Sheet().Health = 0;
        scene.Sheet().ReviveTimes = 2;
    }

    DropTestScene scene;
    TempBuffManager* buffs = nullptr;
};

TEST_F(ReviveTest, FreeReviveSpendsOneChargeAndRestoresHealthAtTheEndOfTheFrame) {
    Bus::Send<Bus::ReviveByAbility>();
    EXPECT_EQ(scene.Sheet().Health, 0) << "the health comes back at the end of the frame";
    EXPECT_EQ(scene.Sheet().ReviveTimes, 1);
    // The charge moves between the counters: 2 left and 0 used become 1 and 1.
    EXPECT_EQ(scene.Sheet().UseStrawReviveTimes, 1);
    scene.driver.RunFrames(1);
    // Difficulty 1 (the first level): 50, whatever the maximum health.
    EXPECT_EQ(scene.Sheet().Health, 50);
    EXPECT_FLOAT_EQ(scene.Sheet().ReviveDefMultiplier, 0.01f);
    ASSERT_NE(buffs->FindBuff("ReviveSheild", "ReviveDefMultiplier"), nullptr);

    // The two waits bracket the end of the shield: about 5.9 s is still inside the 6 s, and 0.3 s
    // more passes it.
    scene.driver.RunSeconds(5.9);
    EXPECT_FLOAT_EQ(scene.Sheet().ReviveDefMultiplier, 0.01f);
    scene.driver.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(scene.Sheet().ReviveDefMultiplier, 1.0f) << "the shield lasts 6 s";
}

TEST_F(ReviveTest, PaidRevivesChangeNoChargeAndASecondRevivePutsTheShieldBackNotTwice) {
    Bus::Send<Bus::ReviveByAD>();
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.Sheet().Health, 50);
    scene.driver.RunSeconds(4.0);
    // Emptied again 4 s into the first shield, so the second revive falls while that shield is
    // still running.
    scene.Sheet().Health = 0;
    Bus::Send<Bus::ReviveByGem>();
    scene.driver.RunFrames(1);
    EXPECT_EQ(scene.Sheet().Health, 50);
    EXPECT_EQ(scene.Sheet().ReviveTimes, 2);
    EXPECT_EQ(scene.Sheet().UseStrawReviveTimes, 0);
    // Two shields multiplied together would read 0.0001.
    EXPECT_FLOAT_EQ(scene.Sheet().ReviveDefMultiplier, 0.01f) << "replaced, not stacked";
    // This is about 8 s after the first revive, when its shield would have ended, but only 4 s
    // after the second.
    scene.driver.RunSeconds(4.0);
    EXPECT_FLOAT_EQ(scene.Sheet().ReviveDefMultiplier, 0.01f) << "the 6 s started over";
    // Now about 6.2 s after the second revive. A return to exactly 1 also shows that the replaced
    // shield left no factor behind.
    scene.driver.RunSeconds(2.2);
    EXPECT_FLOAT_EQ(scene.Sheet().ReviveDefMultiplier, 1.0f);
}

}  // namespace
}  // namespace Quarn::Game
