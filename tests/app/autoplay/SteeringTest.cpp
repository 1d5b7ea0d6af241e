// The scripted player's steering maths: where it wants the hero and how its finger moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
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

// The lane's spots weighed one at a time, each against every harm in turn: what the steering
// must answer, to the bit, however it goes about it.
float ClearOfHarmSpotBySpot(float heroX, const std::vector<float>& enemies,
                            const std::vector<ShotCrossing>& shots) {
    if (enemies.empty() && shots.empty()) {
        return heroX;
    }
    float target = heroX;
    float best = -1.0f;
    for (float x = -2.0f; x <= 2.0f; x += 0.25f) {
        float nearest = std::numeric_limits<float>::max();
        for (float enemyX : enemies) {
            nearest = std::min(nearest, std::abs(enemyX - x));
        }
        for (const ShotCrossing& shot : shots) {
            nearest = std::min(nearest, 0.5f * std::abs(shot.x - x));
        }
        if (nearest > best) {
            best = nearest;
            target = x;
        }
    }
    return target;
}

TEST(SteeringTest, ClearOfHarmAnswersAsWeighingEachSpotInTurnDoes) {
    std::mt19937 random(7);
    // Off the lane and on it, on the spots themselves (ties between spots) and between them.
    std::uniform_real_distribution<float> across(-3.5f, 3.5f);
    std::uniform_int_distribution<int> spot(-12, 12);
    std::uniform_int_distribution<int> count(0, 5);
    for (int round = 0; round < 2000; ++round) {
        const auto place = [&] {
            return round % 3 == 0 ? 0.25f * static_cast<float>(spot(random)) : across(random);
        };
        const float heroX = across(random);
        std::vector<float> enemies(static_cast<std::size_t>(count(random)));
        std::generate(enemies.begin(), enemies.end(), place);
        std::vector<ShotCrossing> shots(static_cast<std::size_t>(count(random)));
        for (ShotCrossing& shot : shots) {
            shot = {place(), 0.5f};
        }
        SCOPED_TRACE(round);
        const float expected = ClearOfHarmSpotBySpot(heroX, enemies, shots);
        const float answered = ClearOfHarm(heroX, enemies, shots);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(answered), std::bit_cast<std::uint32_t>(expected));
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
    // Reach ends short of half a unit behind and of the look-ahead.
    EXPECT_FALSE(Reach(view.hero).Holds({0.0f, 0.0f, 9.5f}));
    EXPECT_TRUE(Reach(view.hero).Holds({0.0f, 0.0f, 9.51f}));
    EXPECT_FALSE(Reach(view.hero).Holds({0.0f, 0.0f, 10.0f + kLookAhead}));
    for (const glm::vec3& enemy : enemies) {
        EXPECT_EQ(Reach(view.hero).Holds(enemy),
                  std::find(ahead.begin(), ahead.end(), enemy.x) != ahead.end());
    }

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

// The player reads the run only to steer a held finger: an unheld one goes down at the rest
// point whatever the target, the hero's place or where the finger was.
TEST(SteeringTest, AnUnheldFingerGoesDownAtTheRestPointWhateverTheRunShows) {
    const glm::vec2 screen(1080.0f, 1920.0f);
    const glm::vec2 rest = RestPoint(screen);
    EXPECT_FLOAT_EQ(rest.x, 540.0f);
    EXPECT_FLOAT_EQ(rest.y, 576.0f);
    const float targets[] = {-2.0f, -0.3f, 0.0f, 0.001f, 1.25f, 2.0f, 7.0f};
    const float heroes[] = {-1.5f, 0.0f, 0.4f, 2.0f};
    const glm::vec2 pointers[] = {{0.0f, 0.0f}, {540.0f, 576.0f}, {1000.0f, 100.0f}};
    for (const float target : targets) {
        for (const float heroX : heroes) {
            for (const glm::vec2 pointer : pointers) {
                const PointerStep step = NextPointerStep(target, heroX, screen, false, pointer);
                EXPECT_EQ(step.kind, Kind::PressAt) << target << " " << heroX;
                EXPECT_EQ(step.at, rest) << target << " " << heroX;
            }
        }
    }
}

}  // namespace
}  // namespace Quarn::Autoplay::Steering
