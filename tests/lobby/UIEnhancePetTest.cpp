// Tests of the pet draw's rarity roll over seeded randomness.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "framework/tables/GachaLevelConfigs.h"
#include "lobby/UIEnhancePet.h"

namespace Quarn::Lobby {
namespace {

using Common::ItemRarity;

// Checks how a pet's rarity is picked from a row of weights, by rolling many times with seeded
// generators and counting the results. Row builds the cached sums from weights as the game data
// would, while some tests write the sums and total directly to reach states the builder does not
// produce. Roll turns a row into counts per rarity, which are compared with expected shares or
// with one expected rarity. The last test uses the shared draw generator instead of its own.
Game::GachaLevelData Row(std::vector<std::int32_t> weights) {
    Game::GachaLevelData row;
    row.weight = std::move(weights);
    // The roll works on the prefix sums and the total, which this derives from the weights;
    // without it both would keep their defaults.
    row.BuildCache();
    return row;
}

/// Counts the rarities of n seeded rolls.
std::map<ItemRarity, int> Roll(const Game::GachaLevelData& row, int n, std::uint64_t seed = 7) {
    // A generator of its own for each call, so the counts depend on the row, n and seed and not on
    // the tests run before.
    Engine::Random random(seed);
    std::map<ItemRarity, int> counts;
    for (int i = 0; i < n; ++i) {
        ++counts[UIEnhancePet::RollRarity(row, random)];
    }
    return counts;
}

TEST(UIEnhancePetRollRarity, EverySlotWinsInProportionToItsWeight) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> weights;
        std::map<ItemRarity, double> shares;  // expected share of the rolls
    };
    // Weights 60, 30, 10 give the sums 60, 90, 100. A roll r from 0 to 99 takes the first sum that
    // reaches r + 1: r = 59 still gives Normal, r = 60 gives Rare. For {50, 0, 20} the sums stop
    // at the zero, so the 20 never counts and Normal takes all.
    const Case cases[] = {
        {"three slots",
         {60, 30, 10},
         {{ItemRarity::Normal, 0.6}, {ItemRarity::Rare, 0.3}, {ItemRarity::Epic, 0.1}}},
        {"all six slots map past the gap in the rarity values",
         {1, 1, 1, 1, 1, 1},
         {{ItemRarity::Normal, 1 / 6.0},
          {ItemRarity::Rare, 1 / 6.0},
          {ItemRarity::Epic, 1 / 6.0},
          {ItemRarity::Legendary, 1 / 6.0},
          {ItemRarity::Mystic, 1 / 6.0},
          {ItemRarity::Immortal, 1 / 6.0}}},
        {"a zero weight ends the sums", {50, 0, 20}, {{ItemRarity::Normal, 1.0}}},
        {"all weights zero", {0, 0, 0}, {{ItemRarity::Normal, 1.0}}},
        {"no weights", {}, {{ItemRarity::Normal, 1.0}}},
        {"a seventh slot falls back to Normal", {0, 0, 0, 0, 0, 0, 0}, {{ItemRarity::Normal, 1.0}}},
    };
    // With this many rolls the standard deviation of a share is below 0.005, so the tolerance of
    // 0.02 leaves room for chance but not for a wrong slot.
    constexpr int kRolls = 12000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture log;
        const auto counts = Roll(Row(c.weights), kRolls);
        int total = 0;
        for (const auto& [rarity, count] : counts) {
            ASSERT_TRUE(c.shares.count(rarity)) << "unexpected rarity " << static_cast<int>(rarity);
            total += count;
        }
        EXPECT_EQ(total, kRolls);
        for (const auto& [rarity, share] : c.shares) {
            // A rarity that was never rolled has no entry and counts as a share of 0; at() would
            // throw for it.
            const double got = counts.count(rarity) ? counts.at(rarity) / double(kRolls) : 0.0;
            EXPECT_NEAR(got, share, 0.02) << static_cast<int>(rarity);
        }
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    }
}

TEST(UIEnhancePetRollRarity, TheSearchTakesTheFirstSlotWhoseSumReachesRPlusOne) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> sums;
        ItemRarity only;
    };
    const Case cases[] = {
        {"a leading slot of weight 0 never wins", {0, 1}, ItemRarity::Rare},
        {"the sixth slot", {0, 0, 0, 0, 0, 1}, ItemRarity::Immortal},
        {"a seventh slot falls back to Normal", {0, 0, 0, 0, 0, 0, 1}, ItemRarity::Normal},
    };
    for (const Case& c : cases) {
        Game::GachaLevelData row;
        // Written by hand because the builder ends the sums at a zero weight. With a total of 1
        // the roll can only be r = 0, so the search looks for the first sum of at least 1: in {0,
        // 1} that is the second slot.
        row.prefixSums = c.sums;
        row.totalWeight = 1;
        EXPECT_EQ(Roll(row, 50)[c.only], 50) << c.name;
    }
}

TEST(UIEnhancePetRollRarity, DamagedRowsRollNormalWithoutReadingPastTheirSums) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> sums;
        std::int32_t total;
        bool logs;
    };
    // With the sum 10 and a total of 1000, r from 10 to 999 lies beyond the last sum; it falls
    // back to Normal and logs an error. A negative total or an empty row gives Normal without a
    // log entry.
    const Case cases[] = {
        {"total beyond the sums", {10}, 1000, true},
        {"negative total", {10, 20}, -5, false},
        {"total without sums", {}, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::GachaLevelData row;
        row.prefixSums = c.sums;
        row.totalWeight = c.total;
        Engine::LogCapture log;
        const auto counts = Roll(row, 200);
        EXPECT_GT(counts.count(ItemRarity::Normal), 0u);
        EXPECT_EQ(counts.size(), 1u) << "only Normal is ever rolled";
        EXPECT_EQ(log.Count(Engine::LogLevel::Error) > 0, c.logs);
    }
}

TEST(UIEnhancePetRollRarity, EqualSeedsGiveEqualRolls) {
    const auto row = Row({5, 4, 3, 2, 1, 1});
    // The overload without a generator draws from this shared one. Seeding it again before the
    // second loop restarts the same sequence.
    UIEnhancePet::DrawRandom().Seed(99);
    std::vector<ItemRarity> first;
    for (int i = 0; i < 64; ++i) {
        first.push_back(UIEnhancePet::RollRarity(row));
    }
    UIEnhancePet::DrawRandom().Seed(99);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(UIEnhancePet::RollRarity(row), first[static_cast<std::size_t>(i)]) << i;
    }
}

}  // namespace
}  // namespace Quarn::Lobby
