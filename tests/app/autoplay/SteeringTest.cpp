// The scripted player's steering maths: where it wants the hero and how its finger moves.
#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay/Steering.h"

namespace Quarn::Autoplay::Steering {
namespace {

using Kind = PointerStep::Kind;

struct HarmCase {
    const char* what;
    float heroX;
    std::vector<float> enemies;
    std::vector<ShotCrossing> shots;
    float clear;  // out to win
    float into;   // out to die
};

TEST(SteeringTest, AimsClearOfHarmToWinAndIntoItToDie) {
    const std::vector<HarmCase> cases = {
        {"nothing threatens: the hero keeps its line", 0.7f, {}, {}, 0.7f, 0.7f},
        {"one enemy mid-lane: the first lane edge, the enemy", 0.0f, {0.0f}, {}, -2.0f, 0.0f},
        {"an enemy on the left: the right edge", 0.0f, {-1.5f}, {}, 2.0f, -1.5f},
        {"between two enemies; the nearest is met", 1.0f, {-1.0f, 1.5f}, {}, 0.25f, 1.5f},
        // A shot's line is kept twice as far off: half its distance is its nearness.
        {"midway by nearness between an enemy and a shot",
         0.0f,
         {-2.0f},
         {{1.0f, 0.5f}},
         -1.0f,
         1.0f},
        {"the first shot to cross is met, not the nearest",
         0.0f,
         {0.0f},
         {{1.5f, 0.9f}, {-1.0f, 0.2f}},
         -2.0f,
         -1.0f},
    };
    for (const HarmCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(ClearOfHarm(c.heroX, c.enemies, c.shots), c.clear);
        EXPECT_FLOAT_EQ(IntoHarm(c.heroX, c.enemies, c.shots), c.into);
    }
}

TEST(SteeringTest, SeesOnlyTheEnemiesAndShotsAheadThatWillReachTheHero) {
    const std::vector<glm::vec3> enemies = {
        {0.5f, 0.0f, 9.8f},   // just behind: still counts
        {-0.5f, 0.0f, 9.4f},  // over half a unit behind
        {1.0f, 0.0f, 21.9f},  // within reach ahead
        {1.5f, 0.0f, 22.0f},  // past it
    };
    const std::vector<Shot> shots = {
        {{0.0f, 0.0f, 14.0f}, {1.0f, 0.0f, -4.0f}},  // closes at 8 a second: half a second
        {{0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, -4.0f}},  // 2.5 s away: too late to matter
        {{0.0f, 0.0f, 12.0f}, {0.0f, 0.0f, 5.0f}},   // flies away faster than the hero runs
        {{0.3f, 0.0f, 9.9f}, {0.0f, 0.0f, 0.0f}},    // just crossed: still met
    };
    const View view{{0.0f, 0.0f, 10.0f}, 4.0f, enemies, shots, {}};

    std::vector<float> ahead;
    EnemiesAhead(view, ahead);
    EXPECT_EQ(ahead, (std::vector<float>{0.5f, 1.0f}));

    std::vector<ShotCrossing> crossings;
    IncomingShots(view, crossings);
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_FLOAT_EQ(crossings[0].seconds, 0.5f);
    EXPECT_FLOAT_EQ(crossings[0].x, 0.5f);  // drifts right by half a unit on its way
    EXPECT_NEAR(crossings[1].seconds, -0.025f, 1e-5f);
    EXPECT_FLOAT_EQ(crossings[1].x, 0.3f);
}

TEST(SteeringTest, TakesTheFlagOfMostLastingHelpToWinAndOfLeastToDie) {
    const std::vector<Flag> flags = {
        {{-1.0f, 0.0f, 13.0f}, "HealRate"},
        {{0.0f, 0.0f, 14.0f}, "Attack"},
        {{1.0f, 0.0f, 15.0f}, "Health"},
        {{1.5f, 0.0f, 15.5f}, "Def"},      // as worthy as Health, met later: not chosen
        {{-1.5f, 0.0f, 18.5f}, "Health"},  // beyond the gate look-ahead
        {{-2.0f, 0.0f, 9.0f}, "Attack"},   // behind the hero
    };
    const std::vector<glm::vec3> enemies = {{1.0f, 0.0f, 12.0f}};
    const View view{{0.0f, 0.0f, 10.0f}, 4.0f, enemies, {}, flags};

    ASSERT_NE(FlagToTake(view, false), nullptr);
    EXPECT_EQ(FlagToTake(view, false)->buffKey, "Health");
    EXPECT_EQ(FlagToTake(view, true)->buffKey, "Attack");
    EXPECT_EQ(FlagWorth("Def"), 2);
    EXPECT_EQ(FlagWorth("HealRate"), 1);
    EXPECT_EQ(FlagWorth("Attack"), 0);

    // A near gate outweighs the enemy; without one the enemy decides.
    Scratch scratch;
    EXPECT_FLOAT_EQ(Target(view, false, scratch), 1.0f);
    EXPECT_FLOAT_EQ(Target(view, true, scratch), 0.0f);
    const View noGate{view.hero, view.heroSpeed, enemies, {}, {}};
    EXPECT_FLOAT_EQ(Target(noGate, false, scratch), -2.0f);
    EXPECT_FLOAT_EQ(Target(noGate, true, scratch), 1.0f);
}

struct FingerCase {
    const char* what;
    float target;
    float heroX;
    bool held;
    glm::vec2 pointer;
    PointerStep expected;
};

TEST(SteeringTest, MovesTheFingerByAThirdOfTheScreenPerUnitWithinAnEighth) {
    const glm::vec2 screen(1000.0f, 2000.0f);
    const std::vector<FingerCase> cases = {
        {"not held: down at the rest point",
         1.0f,
         0.0f,
         false,
         {0, 0},
         {Kind::PressAt, {500, 600}}},
        {"a gap under a pixel's worth: stays",
         0.002f,
         0.0f,
         true,
         {500, 600},
         {Kind::Stay, {0, 0}}},
        {"a small gap: a third of the screen a unit",
         0.25f,
         0.0f,
         true,
         {500, 600},
         {Kind::MoveTo, {575, 600}}},
        {"a wide gap: an eighth of the screen at most",
         -3.0f,
         0.0f,
         true,
         {500, 600},
         {Kind::MoveTo, {375, 600}}},
        {"out of room on the right: lifted",
         1.0f,
         0.0f,
         true,
         {850, 600},
         {Kind::Release, {850, 600}}},
        {"out of room on the left: lifted",
         -1.0f,
         0.0f,
         true,
         {150, 600},
         {Kind::Release, {150, 600}}},
    };
    for (const FingerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PointerStep step = NextPointerStep(c.target, c.heroX, screen, c.held, c.pointer);
        EXPECT_EQ(step.kind, c.expected.kind);
        EXPECT_FLOAT_EQ(step.at.x, c.expected.at.x);
        EXPECT_FLOAT_EQ(step.at.y, c.expected.at.y);
    }
}

}  // namespace
}  // namespace Quarn::Autoplay::Steering
