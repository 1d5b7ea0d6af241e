// Tests of the tables' weighted draws with seeded randomness, including draws with no weight.
#include <gtest/gtest.h>

#include <map>

#include "TableFixture.h"
#include "engine/core/Random.h"
#include "framework/tables/GachaLevelConfigs.h"
#include "framework/tables/WeightedPick.h"

namespace {

using namespace Quarn::Game;
using Quarn::Testing::TableFrom;

// Seeded draws are checked against exact prefix sums and expected frequencies, for integer table
// rows and for a float weight list. A GachaLevelData row must have its prefix sums and total in
// place before DrawSlot: BuildCache derives them from the weights, unless a test or the JSON text
// supplies them. WeightedPick needs no such step and takes the weights with each call. Both return
// an empty optional when there is nothing to draw.
TEST(GachaLevelDataTest, BuildCacheStopsBeforeTheFirstWeightOfZeroOrBelow) {
    struct Case {
        std::vector<std::int32_t> weights;
        std::vector<std::int32_t> sums;
        std::int32_t total;
    };
    const Case cases[] = {
        {{5, 3, 0, 7}, {5, 8}, 8}, {{}, {}, 0}, {{0, 4}, {}, 0}, {{2, -1, 4}, {2}, 2},
        {{1, 2, 3}, {1, 3, 6}, 6},
    };
    for (const Case& c : cases) {
        GachaLevelData row;
        row.weight = c.weights;
        // The stale total and sum must be replaced, not added to. For {5, 3, 0, 7} the result is
        // {5, 8} with total 8: the zero ends the usable row, so the 7 behind it can't be drawn.
        row.totalWeight = 99;
        row.prefixSums = {42};
        row.BuildCache();
        EXPECT_EQ(row.prefixSums, c.sums) << ::testing::PrintToString(c.weights);
        EXPECT_EQ(row.totalWeight, c.total) << ::testing::PrintToString(c.weights);
    }
}

TEST(GachaLevelDataTest, DrawFollowsTheWeightsAndIsRepeatableFromASeed) {
    GachaLevelData row;
    row.weight = {6, 3, 1};
    row.BuildCache();
    Engine::Random random(7);
    std::map<int, int> counts;
    std::vector<int> first;
    for (int i = 0; i < 10000; ++i) {
        std::optional<int> slot = row.DrawSlot(random);
        ASSERT_TRUE(slot.has_value());
        ++counts[*slot];
        if (i < 20) {
            first.push_back(*slot);
        }
    }
    // Weights 6, 3 and 1 out of 10 give 6000, 3000 and 1000 expected hits. The margins are about
    // six standard deviations wide (roughly 49 for the first slot), so another seed should pass
    // too.
    EXPECT_NEAR(counts[0], 6000, 300);
    EXPECT_NEAR(counts[1], 3000, 300);
    EXPECT_NEAR(counts[2], 1000, 200);

    // A new generator with the same seed must replay the first 20 slots, which holds only if a
    // draw depends on nothing but the row and the generator.
    Engine::Random again(7);
    for (int expected : first) {
        EXPECT_EQ(row.DrawSlot(again), expected);
    }
}

TEST(GachaLevelDataTest, ARowWithoutWeightDrawsNothing) {
    Engine::Random random(1);
    GachaLevelData empty;
    empty.BuildCache();
    EXPECT_EQ(empty.DrawSlot(random), std::nullopt);

    GachaLevelData zeros;
    zeros.weight = {0, 0, 0};
    zeros.BuildCache();
    EXPECT_EQ(zeros.DrawSlot(random), std::nullopt);

    GachaLevelData shortCache;  // an authored total above the last sum must not run past it
    shortCache.totalWeight = 100;
    shortCache.prefixSums = {10, 20};
    int none = 0;
    for (int i = 0; i < 200; ++i) {
        std::optional<int> slot = shortCache.DrawSlot(random);
        if (!slot) {
            ++none;
        } else {
            EXPECT_LT(*slot, 2);
        }
    }
    // Sums end at 20 under a total of 100, so most of the 200 draws should find no slot.
    EXPECT_GT(none, 0);
}

TEST(GachaLevelConfigsTest, StoredCacheIsKeptAndAMissingOneIsComputed) {
    auto table = TableFrom<GachaLevelConfigs>(R"({"items": [
        {"nextLvExp": 10, "weight": [5, 5], "totalWeight": 10, "prefixSums": [5, 10]},
        {"nextLvExp": 20, "weight": [5, 3, 0, 7]}
    ]})");
    ASSERT_EQ(table.items.size(), 2u);
    EXPECT_EQ(table.items[0].prefixSums, (std::vector<std::int32_t>{5, 10}));
    EXPECT_EQ(table.items[1].prefixSums, (std::vector<std::int32_t>{5, 8}));
    EXPECT_EQ(table.items[1].totalWeight, 8);
}

TEST(WeightedPickTest, PicksByWeightAndNeverAZeroWeight) {
    Engine::Random random(3);
    // Unlike in BuildCache, a zero or negative weight is skipped without ending the list. The
    // usable weights are 1 and 3, so 8000 picks split into about 2000 and 6000.
    std::vector<float> weights = {0.0f, 1.0f, -5.0f, 3.0f};
    std::map<std::size_t, int> counts;
    for (int i = 0; i < 8000; ++i) {
        std::optional<std::size_t> pick = WeightedPick::Pick(weights, random);
        ASSERT_TRUE(pick.has_value());
        ++counts[*pick];
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[2], 0);
    EXPECT_NEAR(counts[1], 2000, 200);
    EXPECT_NEAR(counts[3], 6000, 200);
}

TEST(WeightedPickTest, WeightsSummingToZeroPickNothing) {
    Engine::Random random(3);
    const std::vector<std::vector<float>> cases = {{}, {0.0f}, {0.0f, 0.0f}, {-1.0f, 0.0f}};
    for (const auto& weights : cases) {
        EXPECT_EQ(WeightedPick::Pick(weights, random), std::nullopt)
            << ::testing::PrintToString(weights);
    }
}

}  // namespace
