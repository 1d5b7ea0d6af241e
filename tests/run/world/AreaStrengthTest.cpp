// Tests of enemy strength by mode and level: difficulty lists, challenge levels, fallbacks and
// the attack coefficient.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "run/world/AreaStrength.h"

namespace Quarn::Game {

namespace {

using Main::GameMode;

// Checks how mode and level are turned into enemy strength. Ordinary modes read a list of
// coefficients and challenge modes read the Hard value of their challenge entries, both at index
// level minus one. SetUp fills two ordinary modes and one challenge mode, leaving the others empty
// so that the fallback can be tested. The attack coefficient is computed from its arguments alone
// and needs no tables.
class AreaStrengthTest : public ::testing::Test {
protected:
    void SetUp() override {
        difficulty[GameMode::Normal] = {1.0f, 1.5f, 2.5f};
        difficulty[GameMode::Main] = {4.0f, 5.0f};
        ChallengeData first;
        first.Hard = 2;
        ChallengeData second;
        second.Hard = 7;
        challenges["Sub3"] = {first, second};
        // The tables hold pointers to the fixture's maps, so both maps have to live as long as the
        // tables are used.
        tables = {&difficulty, &challenges};
    }

    std::map<GameMode, std::vector<float>> difficulty;
    std::map<std::string, std::vector<ChallengeData>, std::less<>> challenges;
    AreaStrengthTables tables;
};

TEST_F(AreaStrengthTest, EachModeReadsItsOwnListAtLevelMinusOne) {
    const struct {
        GameMode mode;
        int level;
        float hard;
    } cases[] = {
        {GameMode::Normal, 1, 1.0f}, {GameMode::Normal, 3, 2.5f}, {GameMode::Main, 2, 5.0f},
        {GameMode::Sub3, 1, 2.0f},   {GameMode::Sub3, 2, 7.0f},
    };
    Engine::LogCapture log;
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ComputeHardCoefByLevel(tables, c.mode, c.level), c.hard)
            << Main::ToString(c.mode) << " " << c.level;
    }
    // The challenge lookup can also be called directly and agrees with the general function for
    // the same mode and level.
    EXPECT_FLOAT_EQ(GetDailyChallengeDifficulty(tables, GameMode::Sub3, 2), 7.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(AreaStrengthTest, LevelsBeyondTheTablesFallBackWithAnError) {
    const struct {
        GameMode mode;
        // Covers a level past the end of a list, zero and negative levels, and modes with no entry
        // in either table.
        int level;
    } cases[] = {{GameMode::Normal, 4}, {GameMode::Normal, 0}, {GameMode::Normal, -3},
                 {GameMode::Hard, 1},   {GameMode::Sub3, 3},   {GameMode::Sub1, 1}};
    for (const auto& c : cases) {
        Engine::LogCapture log;
        // The fallback is level times 100000 and keeps the sign: level 4 gives 400000, level 0
        // gives 0 and level -3 gives -300000.
        EXPECT_FLOAT_EQ(ComputeHardCoefByLevel(tables, c.mode, c.level), c.level * 100000.0f);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "level out of range"))
            << Main::ToString(c.mode) << " " << c.level;
    }
    // A run scene without the app root has no tables: the fallback, without an error.
    Engine::LogCapture log;
    EXPECT_FLOAT_EQ(ComputeHardCoefByLevel(AreaStrengthTables{}, GameMode::Normal, 2), 200000.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(AreaStrengthTest, AttackGrowsWithLevelAndTheRootOfHard) {
    // The coefficient is 1.08 to the power of the level, times the square root of hard, times
    // 0.25. Level 1 with hard 16 gives 1.08 * 4 * 0.25 = 1.08, and level 0 with hard 4 gives 1 * 2
    // * 0.25 = 0.5.
    EXPECT_FLOAT_EQ(GetAttackCoef(1, 16.0f), 1.08f);
    EXPECT_FLOAT_EQ(GetAttackCoef(0, 4.0f), 0.5f);
    EXPECT_FLOAT_EQ(GetAttackCoef(10, 1.0f), std::pow(1.08f, 10.0f) * 0.25f);
}

}  // namespace

}  // namespace Quarn::Game
