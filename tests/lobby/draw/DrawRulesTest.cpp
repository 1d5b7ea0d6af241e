// Tests of the draws' rules without a scene: chest pity and weights, the pet batch, the pet
// prices, the odds the draw information shows, and how often draws write the save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/draw/DrawSaveCadence.h"
#include "economy/draw/ScrollChestChanceData.h"
#include "economy/draw/ScrollChestDraw.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "framework/save/GameSave.h"
#include "framework/tables/GachaLevelConfigs.h"
#include "lobby/pets/GachaInfoPanel.h"
#include "lobby/pets/PetGacha.h"
#include "lobby/pets/PetRules.h"
#include "scrolls/ScrollContainer.h"

namespace Quarn::Lobby {
namespace {

using Store::ScrollChestChanceData;
using Store::ScrollChestDraw;

// Runs the draw classes straight on small tables built by the helpers here, with a seeded random
// source and a new save for each test, block or case that needs one. The save is what ties one
// draw to the next: chest draws keep their pity counters in it, and pet batches their level and
// experience, so a test sets up a situation by writing the save first and then reads the outcome
// back from it. Many tables leave a single possible result, so their expectations do not rest on
// the seed. Failure cases also capture the log.
ScrollChestChanceData Chest(std::vector<ScrollChestChanceData::ChestWeight> weights, int epic,
                            int legendary) {
    ScrollChestChanceData chest;
    chest.chestKey = "T";
    chest.guaranteeEpic = epic;
    chest.guaranteeLegendary = legendary;
    chest.weights = std::move(weights);
    return chest;
}

// The key is the chest key, an underscore and the suffix, so this reads only chests made by the
// helper above, whose key is T. A counter that was not written reads as 0, the same as one that
// was reset; a test that must tell the two apart looks at Count().
int Counter(const Common::GameSave& save, const char* suffix) {
    return save.GuaranteedRewardCounts.GetValueOrDefault(std::string("T_") + suffix);
}

TEST(ScrollChestPity, EpicFallsDueOnItsDrawAndLegendaryWinsWhenBothDo) {
    Engine::Random random(3);
    {
        SCOPED_TRACE("epic pity 10, nothing epic in the table");
        Common::GameSave save;
        // A guarantee of 0 has to mean no guarantee: if it counted as due, the first draw here
        // would be Legendary and not Normal.
        const auto chest = Chest({{"Normal", 1, 1}}, 10, 0);
        // Nine misses take the counter from 0 to 9. The tenth draw reaches the guarantee of 10, so
        // it is forced to Epic and the counter starts again.
        for (int i = 1; i <= 9; ++i) {
            EXPECT_EQ(ScrollChestDraw::DrawSingle(chest, save, random)->type, "Normal") << i;
        }
        EXPECT_EQ(Counter(save, "Epic"), 9);
        EXPECT_EQ(ScrollChestDraw::DrawSingle(chest, save, random)->type, "Epic");
        EXPECT_EQ(Counter(save, "Epic"), 0);
    }
    {
        SCOPED_TRACE("both due on the same draw");
        Common::GameSave save;
        const auto chest = Chest({{"Normal", 2, 1}}, 10, 50);
        // Both counters stand one short of their guarantees, 9 of 10 and 49 of 50, so the next
        // draw makes both due.
        save.GuaranteedRewardCounts.Set("T_Epic", 9);
        save.GuaranteedRewardCounts.Set("T_Legendary", 49);
        const auto drawn = ScrollChestDraw::DrawSingle(chest, save, random);
        EXPECT_EQ(drawn->type, "Legendary");
        EXPECT_EQ(drawn->amount, 2);  // the forced result keeps the drawn row's amount
        EXPECT_EQ(Counter(save, "Legendary"), 0);
        // The epic that lost is still owed: its counter is neither reset nor raised to 10, and the
        // following draw pays it out.
        EXPECT_EQ(Counter(save, "Epic"), 9);
        EXPECT_EQ(ScrollChestDraw::DrawSingle(chest, save, random)->type, "Epic");
    }
    {
        SCOPED_TRACE("a natural legendary resets only its own counter");
        Common::GameSave save;
        const auto chest = Chest({{"Legendary", 1, 1}}, 10, 50);
        save.GuaranteedRewardCounts.Set("T_Epic", 4);
        EXPECT_EQ(ScrollChestDraw::DrawSingle(chest, save, random)->type, "Legendary");
        // For the epic counter a legendary is one more miss, so 4 becomes 5.
        EXPECT_EQ(Counter(save, "Epic"), 5);
        EXPECT_EQ(Counter(save, "Legendary"), 0);
    }
}

TEST(ScrollChestDraw, RowsWinInProportionToTheirWeights) {
    Engine::Random random(11);
    // The weights add up to 100, so dust should win 30 draws in 100. The row of weight 0 sits
    // between two live ones, where an off-by-one at the boundary of 70 would let it win.
    const std::vector<ScrollChestChanceData::ChestWeight> table = {
        {"Normal", 1, 70}, {"Rare", 1, 0}, {"Currency_ScrollDust", 5, 30}};
    int dust = 0;
    constexpr int kDraws = 10000;
    for (int i = 0; i < kDraws; ++i) {
        const auto row = ScrollChestDraw::DrawFromWeights(table, random);
        ASSERT_TRUE(row);
        ASSERT_NE(row->type, "Rare");
        dust += row->type == "Currency_ScrollDust" ? 1 : 0;
    }
    // With 10000 draws at 0.3 the standard deviation is about 0.0046, so 0.02 allows more than
    // four of them.
    EXPECT_NEAR(dust / static_cast<double>(kDraws), 0.3, 0.02);
}

TEST(ScrollChestDraw, AChestThatCannotBeDrawnChangesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        std::string key;
        std::vector<ScrollChestChanceData::ChestWeight> weights;
        const char* error;
    };
    const Case cases[] = {
        {"a key the catalogue lacks",
         "Missing",
         {{"Normal", 1, 1}},
         "ScrollChest with key 'Missing' not found."},
        {"every weight 0",
         "T",
         {{"Normal", 1, 0}, {"Currency_ScrollDust", 1, 0}},
         "no weights to draw from"},
        {"no rows", "T", {}, "no weights to draw from"},
    };
    // An empty scroll container is enough, since these cases fail before an item is made.
    const Game::ScrollContainer scrolls;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store::ScrollChestCatalogue catalogue;
        // The catalogue holds chest T in all three cases, so the first one fails on its key
        // although its weights could be drawn.
        catalogue.chests.push_back(Chest(c.weights, 10, 50));
        Common::GameSave save;
        Engine::Random random(1);
        Engine::LogCapture log;
        const auto items =
            ScrollChestDraw::GetScrollChest(catalogue, c.key, 10, save, scrolls, random);
        EXPECT_FALSE(items);
        EXPECT_TRUE(log.Contains(c.error));
        // No counter may even be created, though both guarantees are switched on. Otherwise a
        // refused draw would bring the pity closer.
        EXPECT_EQ(save.GuaranteedRewardCounts.Count(), 0);
    }
}

// After the third draw the gap is five: 3 + 5 = 8, then 13 and 18.
TEST(DrawSaveCadence, TheFirstThreeDrawsAndThenEveryFifthWriteTheSave) {
    Store::DrawSaveCadence cadence;
    std::vector<int> writes;
    for (int draw = 1; draw <= 18; ++draw) {
        if (cadence.Count()) {
            writes.push_back(draw);
        }
    }
    EXPECT_EQ(writes, (std::vector<int>{1, 2, 3, 8, 13, 18}));
}

// Weights go by rarity, Normal first and then Rare. A next of 0 marks a level that is not climbed
// out of: seven draws on such a row stay at level 1 with 7 experience. The weights are set before
// BuildCache is called.
Game::GachaLevelData Level(int next, std::vector<std::int32_t> weights) {
    Game::GachaLevelData row;
    row.nextLvExp = next;
    row.weight = std::move(weights);
    row.BuildCache();
    return row;
}

Game::PetConfig Pets(std::vector<std::pair<std::string, Common::ItemRarity>> rows) {
    Game::PetConfig config;
    for (auto& [id, rarity] : rows) {
        Game::PetConfig::PetData pet;
        pet.ID = id;
        pet.rarity = rarity;
        config.PetDatas.push_back(std::move(pet));
    }
    return config;
}

// Returns the first match, so the count is right only while a batch holds one entry per pet; an
// absent pet gives 0.
int Copies(const PetGacha::Items& items, const std::string& id) {
    for (const auto& item : items) {
        if (item->ItemName() == id) {
            return static_cast<int>(item->ItemAmount().ToInt64());
        }
    }
    return 0;
}

// Starting at 10 of 20 experience, ten picks reach level 2 and use up the 20. The other 25 roll
// with the level 2 weights and leave 25 experience, short of the 100 for level 3.
TEST(PetGacha, ABatchClimbsLevelsAndRollsTheRestWithTheNewWeights) {
    // Level 1 weighs only Normal, level 2 all but only Rare: the copies tell where it changed.
    const std::vector<Game::GachaLevelData> levels = {Level(20, {1}), Level(100, {1, 1000000}),
                                                      Level(0, {1})};
    const auto pets = Pets({{"N", Common::ItemRarity::Normal}, {"R", Common::ItemRarity::Rare}});
    Common::GameSave save;
    save.Pet_GachaExp = 10;
    Engine::Random random(5);
    PetGacha gacha;
    const auto items = gacha.GetPets(35, save, pets, levels, random);
    EXPECT_EQ(Copies(items, "N"), 10);
    EXPECT_EQ(Copies(items, "R"), 25);
    EXPECT_EQ(items.front()->ItemName(), "N");  // in the order each first came up
    EXPECT_EQ(save.Pet_GachaLevel.Value(), 2);
    EXPECT_EQ(save.Pet_GachaExp.Value(), 25);
}

TEST(PetGacha, CopiesOfOnePetMakeOneEntryAndAreGrantedAsExperience) {
    const std::vector<Game::GachaLevelData> levels = {Level(0, {1})};
    const auto pets = Pets({{"Only", Common::ItemRarity::Normal}});
    Common::GameSave save;
    save.Pet_GachaLevel = -3;
    save.Pet_GachaExp = -5;
    Engine::Random random(2);
    PetGacha gacha;
    auto items = gacha.GetPets(7, save, pets, levels, random);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(Copies(items, "Only"), 7);
    EXPECT_EQ(save.Pet_GachaLevel.Value(), 1);  // a level below 1 reads and is written as 1
    EXPECT_EQ(save.Pet_GachaExp.Value(), 7);    // and experience below 0 as 0
    // GetPets only rolls; owning the pets takes this separate call. The copy that unlocks a pet
    // counts as experience too, so 7 copies give level 1 with 7.
    PetGacha::GrantPets(items, save);
    EXPECT_EQ(save.Pet_Level.GetValueOrDefault("Only"), 1);
    EXPECT_EQ(save.Pet_Exp.GetValueOrDefault("Only"), 7);
    // Granting the same items again adds them again, 7 + 7 = 14, so a caller must grant a batch
    // once.
    PetGacha::GrantPets(items, save);
    EXPECT_EQ(save.Pet_Level.GetValueOrDefault("Only"), 1);
    EXPECT_EQ(save.Pet_Exp.GetValueOrDefault("Only"), 14);
}

TEST(PetGacha, ARarityWithoutADrawablePetDrawsNothingForItsPicks) {
    const std::vector<Game::GachaLevelData> levels = {Level(0, {1})};
    // The Rare pet could be drawn, but the level has no weight for Rare. It shows that picks of an
    // empty rarity do not pass to another one.
    auto pets = Pets({{"L", Common::ItemRarity::Normal}, {"R", Common::ItemRarity::Rare}});
    pets.PetDatas[0].unlockRequired = true;  // locked away until owned
    Common::GameSave save;
    Engine::Random random(2);
    PetGacha gacha;
    Engine::LogCapture log;
    EXPECT_TRUE(gacha.GetPets(5, save, pets, levels, random).empty());
    // Empty picks are counted but earn no experience, so the draw level does not move on them.
    EXPECT_EQ(gacha.EmptyPicks(), 5);
    EXPECT_EQ(save.Pet_GachaExp.Value(), 0);
    EXPECT_TRUE(log.Contains("found no drawable pet"));
    save.Pet_Level.Set("L", 1);  // once owned, the buckets are rebuilt and it can be drawn
    EXPECT_EQ(Copies(gacha.GetPets(5, save, pets, levels, random), "L"), 5);
}

TEST(PetRules, PricesGrowWithTheLevelAndTheRarity) {
    Game::PetConfig::PetRarityConfig plain;
    plain.ExpCostCoef = 1.0f;
    plain.FoodCostCoef = 1.0f;
    Game::PetConfig::PetRarityConfig rich;
    rich.ExpCostCoef = 2.0f;
    rich.FoodCostCoef = 1.5f;
    struct Case {
        int level;
        const Game::PetConfig::PetRarityConfig* rarity;
        int exp;
        int food;
    };
    // At level 20 the rich coefficients turn 6 copies into 12, and 57 food into 85, not 86. Levels
    // 1 and 2 still cost 1 of each.
    const Case cases[] = {
        {1, &plain, 1, 1},   {2, &plain, 1, 1},   {9, &plain, 1, 8},     {10, &plain, 1, 18},
        {20, &plain, 6, 57}, {20, &rich, 12, 85}, {60, &plain, 66, 354}, {99, &plain, 162, 588},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(PetRules::RequireExp(c.level, c.rarity), c.exp);
        EXPECT_EQ(PetRules::RequireFood(c.level, c.rarity), c.food);
    }
    // The range includes its first level and leaves out its last: from 1 to 4 adds the prices of
    // levels 1, 2 and 3, and from 1 to 1 costs nothing.
    EXPECT_EQ(PetRules::TotalFood(1, 1, &plain), 0);
    EXPECT_EQ(PetRules::TotalExp(1, 4, &plain), 3);
    EXPECT_EQ(PetRules::TotalFood(1, 4, &plain), 1 + 1 + 2);
}

TEST(GachaInfoPanel, ShowsTheOddsTheDrawRolls) {
    struct Case {
        std::vector<std::int32_t> weights;
        std::vector<std::string> shown;
    };
    // Rates are shares of the weights before the first 0. With 50, 0, 20 the total is 50, so the
    // first shows 100.00%. With no weight at all the rates are 0.00%, not the result of a division
    // by 0.
    const Case cases[] = {
        {{60, 30, 10}, {"60.00%", "30.00%", "10.00%"}},
        // A weight after a 0 is never rolled, so it is not shown as a chance either.
        {{50, 0, 20}, {"100.00%", "0.00%", "0.00%"}},
        {{0, 0}, {"0.00%", "0.00%"}},
    };
    for (const Case& c : cases) {
        const auto row = Level(0, c.weights);
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < c.weights.size(); ++i) {
            shown.push_back(GachaRarityRow::ToPercent(GachaInfoPanel::DrawnRate(row, i)));
        }
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
}  // namespace Quarn::Lobby
