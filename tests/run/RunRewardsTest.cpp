// Tests of the end-of-run reward tables: chapter gold and drops, the tower and the challenges.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/MainManager.h"
#include "app/StageRewardHelper.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "framework/playstate/GameModeSetting.h"
#include "framework/save/QuarnItem.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Main {
namespace {

using Framework::Decimal;
using Items = std::vector<std::pair<std::string, std::string>>;

// Keeps the list's order and takes amounts as text, so a comparison covers order and exact decimal
// value together.
Items Names(const MainManager::RewardList& list) {
    Items items;
    for (const auto& item : list) {
        items.emplace_back(item->ItemName(), item->ItemAmount().ToString());
    }
    return items;
}

// Supplies the two things the reward tables read, mode lengths and a random generator, without an
// app or data files.
class RunRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int mode = 0; mode <= static_cast<int>(GameMode::C40); ++mode) {
            // Every mode gets length 50. The expected sums depend on it, because an earlier
            // chapter is counted at its full length.
            modes.modeDataList.push_back({static_cast<GameMode>(mode), "", "", 50});
        }
        // The source holds pointers to the members of this object, so changing or reseeding them
        // in a test takes effect at once.
        source.modes = &modes;
        source.random = &random;
    }
    GameModeSetting modes;
    Engine::Random random{11};
    StageRewardHelper::Source source;
};

// Gold for a chapter is its own part plus the earlier chapters at full length. Amounts are exact
// decimals here; rounding comes later, when the reward list is made.
TEST_F(RunRewardsTest, ChapterGoldIsTheFloatBaseAsADecimalOnTopOfEarlierChapters) {
    using H = StageRewardHelper;
    // These values fit 3.5 x level x level + 50 x level + 120: level 10 gives 350 + 500 + 120 =
    // 970, level 1 gives 173.5 and level 3 gives 31.5 + 150 + 120 = 301.5.
    EXPECT_EQ(H::GetVictoryGold(source, GameMode::Normal, 10).ToString(), "970");
    EXPECT_EQ(H::GetVictoryGold(source, GameMode::Normal, 1).ToString(), "173.5");
    EXPECT_EQ(H::GetVictoryGold(source, GameMode::Normal, 3).ToString(), "301.5");
    // base(50) = 2500 + 8750 + 120; then 0.25 x 970.
    EXPECT_EQ(H::GetVictoryGold(source, GameMode::Hard, 10),
              Decimal(11370) + *Decimal::Parse("242.5"));
    // Hell builds on Hard at its full length: 11370 + 0.25 x 11370 + 0.15 x 970.
    EXPECT_EQ(H::GetVictoryGold(source, GameMode::Hell, 10), *Decimal::Parse("14358"));
    for (GameMode challenge : {GameMode::Sub1, GameMode::Sub4, GameMode::Main}) {
        // Challenges and the tower have reward lists of their own, so the chapter helpers must
        // give them no gold and no drops, even at level 60.
        EXPECT_TRUE(H::GetVictoryGold(source, challenge, 10).IsZero());
        EXPECT_EQ(H::GetDropTicket(source, challenge, 10) + H::GetDropDust(source, challenge, 10) +
                      H::GetDropLeaf(source, challenge) + H::GetDropPetFood(source, challenge) +
                      H::GetDropPetGachaCoin(source, challenge) +
                      H::GetDropFlagStone(source, challenge, 60),
                  0);
    }
}

// The drops are random, so bounds are checked over 2000 draws from a fixed seed. Level 39 and
// level 40 stand on either side of the border.
TEST_F(RunRewardsTest, LevelBoundsOfTicketsAndFlagStonesHoldOverManyDraws) {
    using H = StageRewardHelper;
    int ticketsAtForty = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(H::GetDropTicket(source, GameMode::Normal, 39), 0);
        EXPECT_EQ(H::GetDropFlagStone(source, GameMode::Normal, 39), 0);
        EXPECT_LE(H::GetDropFlagStone(source, GameMode::Hard, 39), 1)
            << "Normal's total is taken at its length 50; Hard's own share needs level 40";
        const int tickets = H::GetDropTicket(source, GameMode::Normal, 40);
        EXPECT_LE(tickets, 1);
        ticketsAtForty += tickets;
    }
    EXPECT_GT(ticketsAtForty, 0) << "RI(0, 2) with 0.1 pays 1 now and then";
    // Below level 40 the flag-stone condition fails before any draw is taken.
    Engine::Random fresh{11};
    // Both generators start from the same seed. A single draw inside the call would move this one
    // ahead, and the next numbers would differ.
    random.Seed(11);
    H::GetDropFlagStone(source, GameMode::Normal, 10);
    EXPECT_EQ(random.NextU64(), fresh.NextU64());
}

TEST_F(RunRewardsTest, TowerLevelsPayByTheirLastDigit) {
    // The gold column fits 100 x (level / 2 + 1) in whole-number division: 7 gives 3 + 1 = 4, so
    // 400, and 999 gives 50000. For -3 the division gives -1, so the gold is 0 and no second item
    // is added. Levels 20 and 250 share a last digit and so the same kinds of item, but the higher
    // one pays more tickets.
    const std::vector<std::pair<int, Items>> cases = {
        {20,
         {{"Currency_Gold", "1100"},
          {"Currency_ScrollTicket_Epic", "5"},
          {"Currency_FlagStone", "1"}}},
        {44, {{"Currency_Gold", "2300"}, {"Currency_ScrollStone", "10"}}},
        {250,
         {{"Currency_Gold", "12600"},
          {"Currency_ScrollTicket_Epic", "10"},
          {"Currency_FlagStone", "1"}}},
        {1, {{"Currency_Gold", "100"}, {"Currency_ScrollDust", "100"}}},
        {102, {{"Currency_Gold", "5200"}, {"Currency_ScrollTicket_Normal", "5"}}},
        {35, {{"Currency_Gold", "1800"}, {"Currency_ScrollTicket_Normal", "3"}}},
        {7, {{"Currency_Gold", "400"}, {"Currency_ScrollTicket_Normal", "3"}}},
        {999, {{"Currency_Gold", "50000"}, {"Currency_ScrollStone", "300"}}},
        {-3, {{"Currency_Gold", "0"}}},
    };
    for (const auto& [level, expected] : cases) {
        // Adds the level to a failure message, since every case goes through the same assertion.
        SCOPED_TRACE(level);
        EXPECT_EQ(Names(MainManager::GetMainChallengeReward(level)), expected);
    }
}

// Adds an app root in a world that is not stepped, for the reward methods that need an instance.
class RunRewardsAppRootTest : public RunRewardsTest {
protected:
    void SetUp() override {
        RunRewardsTest::SetUp();
        Framework::SingletonWorld::Set(&world);
        root = &world.CreateObject("MainManager").AddComponent<MainManager>();
    }
    void TearDown() override { Framework::SingletonWorld::Set(nullptr); }
    Engine::World world;
    MainManager* root = nullptr;
};

TEST_F(RunRewardsAppRootTest, ChapterRewardsRoundHalfToEvenAndScaleByTheRatio) {
    // The decimal 301.5 lies halfway between two whole numbers and goes to the even one, 302.
    const Items once = Names(root->GetGameOverRewards(source, GameMode::Normal, 3, Decimal(1)));
    ASSERT_FALSE(once.empty());
    EXPECT_EQ(once[0], (std::pair<std::string, std::string>{"Currency_Gold", "302"}));
    // The ratio is applied before rounding: 2 x 301.5 = 603. Rounding first would give 604.
    const Items twice = Names(root->GetGameOverRewards(source, GameMode::Normal, 3, Decimal(2)));
    ASSERT_FALSE(twice.empty());
    EXPECT_EQ(twice[0], (std::pair<std::string, std::string>{"Currency_Gold", "603"}));
    EXPECT_TRUE(root->GetGameOverRewards(source, GameMode::Sub2, 30, Decimal(1)).empty());
    EXPECT_TRUE(root->GetGameOverRewards(source, GameMode::Main, 30, Decimal(1)).empty());
}

// Tells two outcomes apart: an id that is not known gives no value at all, while a known id
// without data gives an empty list. Case matters, so "sub1" is not "Sub1".
TEST_F(RunRewardsAppRootTest, ChallengeIdsAreMatchedExactly) {
    EXPECT_FALSE(root->GetDailyChallengeReward(std::string_view("sub1"), 1).has_value());
    EXPECT_FALSE(root->GetDailyChallengeReward(std::string_view("Tower"), 1).has_value());
    // The tower's id is "Main", and its rewards by id must match those asked for directly.
    const auto tower = root->GetDailyChallengeReward(std::string_view("Main"), 20);
    ASSERT_TRUE(tower.has_value());
    EXPECT_EQ(Names(*tower), Names(MainManager::GetMainChallengeReward(20)));
    const auto missing = root->GetDailyChallengeReward(std::string_view("Sub1"), 1);
    ASSERT_TRUE(missing.has_value()) << "a known id without a table row gives an empty list";
    EXPECT_TRUE(missing->empty());
}

}  // namespace
}  // namespace Quarn::Main
