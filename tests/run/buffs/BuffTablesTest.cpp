// Tests of the weighted random-buff tables: draws with a seeded source, limits, colours and
// the authored form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "run/PlayerData.h"
#include "run/buffs/BuffCategoryConfig.h"
#include "run/buffs/BuffConfigData.h"

namespace Quarn::Game {
namespace {

// The first raw draws of the seeds used below, as residues (Range(0, n) is the draw mod n):
// seed 1: 1 (mod 4), 3 (mod 7), 7 (mod 10); seed 2: 3 (mod 4), 2 (mod 7), then 0 (mod 3) for
// its third draw; seed 4: 1 (mod 10); seed 5: 0 (mod 7); seed 9: 0 (mod 10); seed 12: 1 (mod 7).

BuffData Value(const std::string& key, float value, int weight = 1) {
    // The weight comes last here, unlike in BuffData, so that most calls can omit it. With weight
    // 1 a lone value is certain to be drawn once its row is. The colour is fixed because the draw
    // tests do not read it.
    return BuffData{weight, key, value, "Green"};
}

// A limit of 0 means the row has no limit, so only tests about limits pass one.
BuffKeyData Row(const std::string& key, int weight, std::vector<BuffData> values, int limit = 0) {
    return BuffKeyData{weight, key, limit, std::move(values)};
}

// Keeps the order of the draws, which lets a test compare both what was drawn and when.
std::vector<std::string> Keys(const std::vector<BuffData>& buffs) {
    std::vector<std::string> keys;
    for (const BuffData& buff : buffs) {
        keys.push_back(buff.buffKey);
    }
    return keys;
}

// Supplies the player sheet that limits are checked against. Each test gets a new one, so
// attributes set in one test do not reach another.
class BuffTablesTest : public ::testing::Test {
protected:
    // The table keeps raw pointers to the caller's random source and to the fixture's sheet, so
    // both must outlive it. The caller owns the source because the expected results depend on its
    // seed and on how many numbers it has already given.
    BuffConfigData Table(std::vector<BuffKeyData> rows, Engine::Random& random) {
        BuffConfigData table;
        table.buffList = std::move(rows);
        table.random = &random;
        table.playerData = &sheet;
        return table;
    }

    PlayerData sheet;
};

TEST_F(BuffTablesTest, TwoRowsDrawnTwiceGiveBothInTheOrderDrawn) {
    // Weights 3 and 1: a first draw of 0..2 picks A, 3 picks B; the second draw only has the
    // other row left.
    const struct {
        // Seed 1 draws 1, which lies in 0..2, so CritRate comes first and Def is what remains.
        // Seed 2 draws 3, past CritRate's share, so the order is reversed.
        std::uint64_t seed;
        std::vector<std::string> keys;
    } cases[] = {{1, {"CritRate", "Def"}}, {2, {"Def", "CritRate"}}};
    for (const auto& c : cases) {
        // A new source for each case, because the expected keys hold only for the first numbers
        // after seeding.
        Engine::Random random(c.seed);
        BuffConfigData table = Table(
            {Row("CritRate", 3, {Value("CritRate", 0.02f)}), Row("Def", 1, {Value("Def", 5)})},
            random);
        EXPECT_EQ(Keys(table.GetRandomBuff(2)), c.keys) << "seed " << c.seed;
    }
    // For the other seeds the order is left open. What must hold is that the second draw never
    // repeats the first row or comes back empty, so both rows are given each time.
    for (std::uint64_t seed = 3; seed < 40; ++seed) {
        Engine::Random random(seed);
        BuffConfigData table = Table(
            {Row("CritRate", 3, {Value("CritRate", 0.02f)}), Row("Def", 1, {Value("Def", 5)})},
            random);
        EXPECT_EQ(table.GetRandomBuff(2).size(), 2u) << "seed " << seed;
    }
}

TEST_F(BuffTablesTest, RowsOfOneKeyGiveOneBuffHoweverManyAreAskedFor) {
    Engine::Random random(1);
    // A batch holds a key at most once. After either row is drawn the other can no longer be
    // chosen, so a request for three ends with one buff instead of repeating CritRate or looping
    // for more.
    BuffConfigData table = Table({Row("CritRate", 1, {Value("CritRate", 0.01f)}),
                                  Row("CritRate", 1, {Value("CritRate", 0.03f)})},
                                 random);
    EXPECT_EQ(table.GetRandomBuff(3).size(), 1u);
}

TEST_F(BuffTablesTest, OneDrawWalksTheWeightsInOrderAndSkipsWeightZero) {
    // Weights 2, 0, 5 (total 7): 0 and 1 pick the first row, 2 to 6 the third.
    const struct {
        // Seeds 5 and 12 draw 0 and 1, inside CritRate's share of 2. Seeds 2 and 1 draw 2 and 3.
        // The value 2 is the boundary case: it is past the first row, finds no width in Def's
        // weight of 0, and lands on Health.
        std::uint64_t seed;
        const char* key;
    } cases[] = {{5, "CritRate"}, {12, "CritRate"}, {2, "Health"}, {1, "Health"}};
    for (const auto& c : cases) {
        Engine::Random random(c.seed);
        BuffConfigData table =
            Table({Row("CritRate", 2, {Value("CritRate", 0.02f)}), Row("Def", 0, {Value("Def", 3)}),
                   Row("Health", 5, {Value("Health", 100)})},
                  random);
        const std::optional<BuffData> buff = table.GetRandomBuff();
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(buff.has_value()) << "seed " << c.seed;
        EXPECT_EQ(buff->buffKey, c.key) << "seed " << c.seed;
    }
}

TEST_F(BuffTablesTest, ValueIsDrawnByItsOwnWeights) {
    // Weights 1, 2, 7 (total 10): 0 picks the first value, 1 and 2 the second, 3 to 9 the third.
    const BuffKeyData row =
        Row("Health", 1, {Value("Health", 10, 1), Value("Health", 20, 2), Value("Health", 30, 7)});
    const struct {
        // Seed 9 draws 0 and gives 10, seed 4 draws 1 and gives 20, seed 1 draws 7 and gives 30.
        std::uint64_t seed;
        float value;
    } cases[] = {{9, 10.0f}, {4, 20.0f}, {1, 30.0f}};
    for (const auto& c : cases) {
        Engine::Random random(c.seed);
        BuffConfigData table = Table({row}, random);
        // The value draw is called directly so that it uses the seed's first number. Through
        // GetRandomBuff that number would go to choosing the row, and the traced values would no
        // longer fit.
        const std::optional<BuffData> value = table.GetRandomBuffValue(row);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->buffValue, c.value) << "seed " << c.seed;
    }
}

TEST_F(BuffTablesTest, DrawsThatCannotChooseGiveNothingInsteadOfFailing) {
    Engine::Random random(1);
    // With a total weight of 0 there is no number to draw. The single draw then answers with an
    // empty optional and the batch with an empty list, so callers must expect both.
    BuffConfigData zeroRows = Table({Row("CritRate", 0, {Value("CritRate", 0.02f)})}, random);
    EXPECT_FALSE(zeroRows.GetRandomBuff().has_value());
    EXPECT_TRUE(zeroRows.GetRandomBuff(2).empty());

    // A row without a drawable value is spent by the draw but adds no empty buff.
    BuffConfigData noValues =
        Table({Row("Def", 5, {Value("Def", 3, 0)}), Row("CritRate", 1, {Value("CritRate", 0.02f)})},
              random);
    // The row's only value has weight 0, so although the row itself can be drawn with weight 5,
    // nothing in it can.
    EXPECT_FALSE(noValues.GetRandomBuffValue(noValues.buffList[0]).has_value());
    // Def outweighs CritRate five to one and is usually drawn first. Whatever the batch returns
    // must still carry CritRate's key, so neither Def nor a buff with an empty key slips in.
    for (const BuffData& buff : noValues.GetRandomBuff(2)) {
        EXPECT_EQ(buff.buffKey, "CritRate");
    }
}

TEST_F(BuffTablesTest, RowAtItsLimitIsNeverDrawn) {
    // NormalAtk_PierceCount is a whole-number attribute of the sheet.
    const std::vector<BuffKeyData> rows = {
        Row("NormalAtk_PierceCount", 50, {Value("NormalAtk_PierceCount", 1)}, 2),
        Row("Def", 1, {Value("Def", 3)})};
    // One below the limit of 2, so the row is still open.
    sheet.NormalAtk_PierceCount = 1;
    {
        Engine::Random random(1);
        BuffConfigData table = Table(rows, random);
        EXPECT_FALSE(table.IsOutOfLimit(table.buffList[0]));
    }
    // Reaching the limit is enough to close the row; it need not be exceeded.
    sheet.NormalAtk_PierceCount = 2;
    // The blocked row has weight 50 against 1. If the limit were ignored, nearly every one of
    // these seeds would draw it, so the loop would fail at once.
    for (std::uint64_t seed = 1; seed < 30; ++seed) {
        Engine::Random random(seed);
        BuffConfigData table = Table(rows, random);
        EXPECT_TRUE(table.IsOutOfLimit(table.buffList[0]));
        // Two buffs are asked for and one comes back: the blocked row is left out of the batch,
        // not replaced by a second Def.
        EXPECT_EQ(Keys(table.GetRandomBuff(2)), std::vector<std::string>{"Def"});
        // This draw follows a batch that already took Def, so it also shows that a batch does not
        // use up the table's own rows.
        EXPECT_EQ(table.GetRandomBuff()->buffKey, "Def");
    }
    // A limit the sheet cannot read as a whole number (a 64-bit attribute) never blocks.
    Engine::Random random(1);
    BuffConfigData table = Table({Row("Health", 1, {Value("Health", 3)}, 1)}, random);
    EXPECT_FALSE(table.IsOutOfLimit(table.buffList[0]));
}

TEST_F(BuffTablesTest, TableWithoutASourceStillRepeats) {
    const std::vector<BuffKeyData> rows = {Row("CritRate", 1, {Value("CritRate", 0.02f)}),
                                           Row("Def", 1, {Value("Def", 3)}),
                                           Row("Health", 1, {Value("Health", 50)})};
    // Each call builds a new table with neither a random source nor a sheet, so the two runs start
    // from the same state.
    const auto draw = [&rows] {
        BuffConfigData table;
        table.buffList = rows;
        std::vector<std::string> keys;
        for (int i = 0; i < 6; ++i) {
            // Dereferenced without a check because each row has a positive weight, a drawable
            // value and no limit, so there is always something to choose.
            keys.push_back(table.GetRandomBuff()->buffKey);
        }
        return keys;
    };
    // Six draws from three equal rows allow 729 sequences, so two unrelated runs would hardly ever
    // match by chance.
    EXPECT_EQ(draw(), draw());
}

// Names are matched by exact case. "Default" is a known colour without a level, so it shares -1
// with unknown names, and only the empty hex tells the two apart.
TEST_F(BuffTablesTest, ColourNamesGiveTheirHexAndLevel) {
    const struct {
        const char* name;
        const char* hex;
        int level;
    } cases[] = {{"Default", "FFFFFF", -1},
                 {"Green", "00FF00", 1},
                 {"Blue", "104EFF", 2},
                 {"Orange", "FF5D00", 3},
                 {"Red", "DB0611", 4},
                 {"red", "", -1},
                 {"", "", -1},
                 {"Purple", "", -1}};
    for (const auto& c : cases) {
        BuffData buff{1, "Def", 1.0f, c.name};
        EXPECT_EQ(buff.GetBuffColorHex(), c.hex) << c.name;
        EXPECT_EQ(buff.GetBuffLevel(), c.level) << c.name;
    }
}

TEST_F(BuffTablesTest, CopiesAreIndependentOfTheAsset) {
    BuffConfig config;
    config.RefreshCost = 30;
    config.buffList = {Row("Def", 2, {Value("Def", 3)})};
    BuffConfigData table(config);
    // Both a row and a value nested inside it are changed, because a copy that shared its inner
    // lists with the asset would pass a check of the outer level alone.
    table.buffList[0].weight = 9;
    table.buffList[0].valueList[0].buffValue = 7.0f;
    EXPECT_EQ(table.RefreshCost, 30);
    EXPECT_EQ(config.buffList[0].weight, 2);
    EXPECT_EQ(config.buffList[0].valueList[0].buffValue, 3.0f);
    const BuffKeyData clone = config.buffList[0].Clone();
    EXPECT_EQ(clone.buffKey, "Def");
    EXPECT_EQ(clone.valueList.size(), 1u);
}

TEST(BuffCategoryConfigTest, LoadsFamiliesAndPicksTablesInTheGivenOrder) {
    const auto document = nlohmann::ordered_json::parse(R"({
        "ArrowBuff": {"FlagBuff": {"RefreshCost": 1, "buffList": [
            {"weight": 3, "buffKey": "CritRate", "limit": 0, "valueList": [
                {"weight": 1, "buffKey": "CritRate", "buffValue": 0.02, "buffColor": "Blue"}]}]},
            "EnemyBuff": {"RefreshCost": 2, "buffList": []}},
        "GeneralBuff": {"FlagBuff": {"RefreshCost": 3, "buffList": [
            {"weight": -4, "buffKey": "Def", "limit": 5, "valueList": [
                {"weight": 1, "buffKey": "Def", "buffValue": 2, "buffColor": "Red"}]},
            {"weight": 1, "buffKey": "NoSuchStat", "limit": 2, "valueList": []}]}}
    })");
    TableSource source("config/buff_category.json");
    const BuffCategoryConfig config = BuffCategoryConfig::Load(document, source);

    // The order asked for differs from the order in the document, which shows that the results
    // follow the request: General's cost of 3 comes first, then Arrow's 1.
    const std::vector<BuffConfig> flags =
        config.GetFlagBuff({BuffType::General, BuffType::Arrow, BuffType::Dog});
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_EQ(flags[0].RefreshCost, 3);
    EXPECT_EQ(flags[1].RefreshCost, 1);
    EXPECT_TRUE(flags[2].buffList.empty());  // a family the file leaves out has empty tables
    ASSERT_EQ(flags[1].buffList.size(), 1u);
    EXPECT_EQ(flags[1].buffList[0].valueList[0].buffValue, 0.02f);
    EXPECT_EQ(flags[1].buffList[0].valueList[0].GetBuffColorHex(), "104EFF");

    // A negative weight counts as 0; a limit on a key the sheet lacks is dropped; a row without
    // values is kept. Each is noted.
    ASSERT_EQ(flags[0].buffList.size(), 2u);
    EXPECT_EQ(flags[0].buffList[0].weight, 0);
    // Def is on the sheet, so its limit stays although its weight was corrected. NoSuchStat's
    // limit of 2 becomes 0, which means unlimited.
    EXPECT_EQ(flags[0].buffList[0].limit, 5);
    EXPECT_EQ(flags[0].buffList[1].limit, 0);
    // Families and tables left out of the document add nothing to this count, nor does an empty
    // buffList. Only the three faulty entries do.
    EXPECT_EQ(source.ProblemCount(), 3);

    EXPECT_EQ(config.GetEnemyBuff({BuffType::Arrow})[0].RefreshCost, 2);
    EXPECT_EQ(config.GetBuff(static_cast<BuffType>(9)), nullptr);
    // A value outside the enum is skipped, whereas a known family missing from the document still
    // yields an empty table. With such a value in the request, result positions no longer line up
    // with it.
    EXPECT_EQ(config.GetFlagBuff({static_cast<BuffType>(9), BuffType::Arrow}).size(), 1u);
}

}  // namespace
}  // namespace Quarn::Game
