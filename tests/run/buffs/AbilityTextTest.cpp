// Tests of the ability texts (names, value formats, scaling by a count), the scroll colour
// table, and the English texts of every ability key and authored buff table.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/DataFolder.h"
#include "engine/core/LogCapture.h"
#include "engine/services/Localization.h"
#include "framework/config/ScrollHelper.h"
#include "framework/tables/TableSource.h"
#include "framework/text/QuarnLocalization.h"
#include "run/BuffHelper.h"
#include "run/PlayerData.h"
#include "run/buffs/BuffCategoryConfig.h"

namespace Quarn::Game {
namespace {

using Localization::QuarnLocalization;

// Gives each test its own English localization service and installs it as the one
// QuarnLocalization reads. BuffHelper takes no service argument, so its names depend on this
// shared pointer being set.
class AbilityTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp before the service is installed, and gtest then skips
        // the test body, so no test compares names against texts that did not load.
        ASSERT_TRUE(service.Initialize("en"));
        QuarnLocalization::SetService(&service);
    }
    // The installed pointer aims at a member of this fixture. It is cleared before the member
    // dies, or a later test in the same process would read a dangling service.
    void TearDown() override { QuarnLocalization::SetService(nullptr); }

    static std::filesystem::path Data() {
        return Engine::DataFolder::FromEnvironment("data").Root();
    }

    Engine::Localization service{Data() / "localization"};
};

TEST_F(AbilityTextTest, NamesComeFromTheAbilityTableAndItemsFromTheirOwnKey) {
    EXPECT_EQ(BuffHelper::GetBuffString("CritRate"), "Critical Rate");
    // CritRate is a plain fraction, so the text shows it times 100: 0.052 becomes +5.2%.
    EXPECT_EQ(BuffHelper::GetBuffString("CritRate", 0.052f), "Critical Rate +5.2%");
    EXPECT_EQ(BuffHelper::GetBuffString(AbilityBuffData{"Health", 1900.0f}), "Health +1.9k");
    // Both multipliers are 0.95, yet they read in opposite directions. A skill's cooldown shows
    // its own change, 0.95 - 1 = -5%, while the normal attack's shorter cooldown is worded as
    // speed, so the sign flips to +5%.
    EXPECT_EQ(BuffHelper::GetBuffString("Skill_CoolDownMultiplier", 0.95f), "Sword Cooldown -5%");
    EXPECT_EQ(BuffHelper::GetBuffString("NormalAtk_CoolDownMultiplier", 0.95f), "Attack Speed +5%");
    // An item key shows its item's name alone, whatever the value.
    EXPECT_EQ(BuffHelper::GetBuffString("Item_Unknown", 3.0f),
              QuarnLocalization::Get("Item_Unknown"));
    // A key without a text shows the looked-up key, as every missing translation does.
    EXPECT_EQ(BuffHelper::GetBuffString("NoSuchStat", 2.0f), "Ability_NoSuchStat +2");
}

// Only the value part is formatted here, with no name to look up, so these cases need no fixture
// and no texts.
TEST(AbilityValueTextTest, EdgeValuesOfEachFamily) {
    // Reducing multipliers show their distance from 1, so 0.01 reads -99%. ExtraGoldMulti rounds
    // to whole percents: 12.5 and 37.5 are exact ties in binary and go to the even neighbour, 12
    // and 38. HealRate keeps a decimal. The NoPlus forms drop only the plus, so a negative value
    // keeps its minus. "Item" without the underscore is an ordinary stat, while a true item key
    // has no value text.
    const struct {
        const char* key;
        float value;
        const char* text;
    } cases[] = {
        {"DefMultiplier", 0.8f, "-20%"},
        {"ReviveDefMultiplier", 0.01f, "-99%"},
        {"NormalAtk_CoolDownMultiplier", 0.8f, "+20%"},
        {"ExtraGoldMulti", 0.125f, "+12%"},
        {"ExtraGoldMulti", 0.375f, "+38%"},
        {"ExtraLobbyGold", 0.5f, "+50%"},
        {"LifeSteal", 0.1f, "+10%"},
        {"HealRate", 0.052f, "+5.2%"},
        {"NoPlus", -0.052f, "-5.2%"},
        {"default", 0.5f, "+0.5"},
        {"defaultNoPlus", 1900.0f, "1.9k"},
        {"Def", 0.0f, "+0"},
        {"Item_Magnet", 1.0f, ""},
        {"Item", 1.0f, "+1"},
    };
    for (const auto& c : cases) {
        // The key and value are streamed because each row fails at the same source line and could
        // not be told apart otherwise.
        EXPECT_EQ(BuffHelper::GetBuffStringWithoutName(c.key, c.value), c.text)
            << c.key << " " << c.value;
    }
}

// The prefix is case sensitive and includes the underscore. Keys shorter than it, the empty one
// included, must be answered with false, and the bare prefix with nothing after it already counts.
TEST(AbilityValueTextTest, ItemKeysNeedTheWholePrefix) {
    EXPECT_FALSE(BuffHelper::IsItem(""));
    EXPECT_FALSE(BuffHelper::IsItem("Item"));
    EXPECT_FALSE(BuffHelper::IsItem("item_Magnet"));
    EXPECT_TRUE(BuffHelper::IsItem("Item_"));
    EXPECT_TRUE(BuffHelper::IsItem("Item_Magnet"));
}

TEST(AbilityValueTextTest, ScalingByACountKeepsReducingMultipliersReducing) {
    // What scales is the reduction, not the multiplier: 1 - 3 * (1 - 0.9) = 0.7. Plain
    // multiplication would give 2.7 and turn a defence buff into extra damage taken.
    EXPECT_NEAR(BuffHelper::GetBuffValueMultiple("DefMultiplier", 0.9f, 3.0f), 0.7f, 1e-6f);
    EXPECT_NEAR(BuffHelper::GetBuffValueMultiple("NormalAtk_CoolDownMultiplier", 0.95f, 2.0f), 0.9f,
                1e-6f);
    // An additive stat just multiplies, 3 * 0.02 = 0.06. This overload takes the key and value as
    // one AbilityBuffData.
    EXPECT_NEAR(BuffHelper::GetBuffValueMultiple(AbilityBuffData{"CritRate", 0.02f}, 3.0f), 0.06f,
                1e-6f);
    // These two multiply in the sheet but scale linearly.
    EXPECT_NEAR(BuffHelper::GetBuffValueMultiple("Pet_CoolDownMultiplier", 0.9f, 2.0f), 1.8f,
                1e-6f);
    // The count may be a fraction. Linear scaling gives 0.5 * 1.2 = 0.6, where scaling the
    // reduction would give 0.4.
    EXPECT_NEAR(BuffHelper::GetBuffValueMultiple("ActiveSkill_CoolDownMultiplier", 0.5f, 1.2f),
                0.6f, 1e-6f);
    const auto formats = BuffHelper::GetDisplayFormat();
    // Checked first because the loop below would pass without comparing anything if the list were
    // empty.
    ASSERT_EQ(formats.size(), 6u);
    for (const auto& [label, format] : formats) {
        // Each label's example reads as the format writes it.
        const std::string example = label.substr(0, label.find(' '));
        // A label holds an example value, a space, and later "=> " followed by the expected text.
        // The 3 skips the arrow and its space. The format half of the pair is passed on as if it
        // were an ability key.
        const std::string shown = label.substr(label.find("=> ") + 3);
        EXPECT_EQ(BuffHelper::GetBuffStringWithoutName(format, std::stof(example)), shown) << label;
    }
}

TEST(ScrollColourTest, KindsAndRarityNamesMapToOneTable) {
    using S = ScrollHelper;
    const Engine::Color white{1, 1, 1, 1};
    EXPECT_EQ(S::GetScrollTextColor(ScrollType::Rare), (Engine::Color{0.33f, 1.0f, 0.33f, 1.0f}));
    EXPECT_EQ(S::GetScrollTextColor(ScrollType::Arrow), (Engine::Color{1.0f, 0.78f, 0.61f, 1.0f}));
    EXPECT_EQ(S::GetScrollTextColor(ScrollType::Immortal),
              (Engine::Color{1.0f, 0.45f, 0.88f, 1.0f}));
    EXPECT_EQ(S::GetScrollTextColor(ScrollType::Normal), white);
    EXPECT_EQ(S::GetScrollTextColor(ScrollType::CommonUse), white);
    // Text and background colours are looked up separately: Arrow tints its text but keeps a white
    // background, while Normal has white text on grey.
    EXPECT_EQ(S::GetScrollBGColor(ScrollType::Arrow), white);
    EXPECT_EQ(S::GetScrollBGColor(ScrollType::Normal), (Engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(S::GetScrollBGColor(ScrollType::Weapon), (Engine::Color{0.9f, 0.9f, 0.9f, 1.0f}));
    EXPECT_EQ(S::GetScrollTextColor(ScrollType::Weapon),
              (Engine::Color{0.83f, 0.95f, 0.64f, 1.0f}));

    EXPECT_EQ(S::GetScrollBGColor("ScrollEpic"), S::colorScrollEpic);
    EXPECT_EQ(S::GetScrollTextColor("ScrollLegendary"), (Engine::Color{1.0f, 1.0f, 0.0f, 1.0f}));
    // Names are matched with their exact case, and a name that is no scroll rarity falls back to
    // white instead of failing.
    EXPECT_EQ(S::GetScrollTextColor("scrolllegendary"), white);
    EXPECT_EQ(S::GetScrollBGColor("Game_Health"), white);
}

TEST_F(AbilityTextTest, EveryAbilityKeyAndAuthoredBuffHasAnEnglishName) {
    for (const std::string& key : PlayerData::GetAllAttribute()) {
        if (!key.empty()) {
            // Find is used because Get answers a missing text with the key itself, which would
            // hide the gap this test looks for.
            EXPECT_TRUE(service.Find("Ability_" + key).has_value()) << key;
        }
    }
    std::ifstream file(Data() / "config" / "buff_category.json");
    // Must stop the test here, since parsing a stream that did not open throws.
    ASSERT_TRUE(file.good());
    TableSource source("config/buff_category.json");
    const BuffCategoryConfig config =
        BuffCategoryConfig::Load(nlohmann::ordered_json::parse(file), source);
    // Load records problems in the source and carries on, so a damaged table shows up only in this
    // count.
    EXPECT_EQ(source.ProblemCount(), 0);
    const std::vector<BuffType> all = {BuffType::Arrow,   BuffType::Sword, BuffType::Axe,
                                       BuffType::General, BuffType::Dog,   BuffType::Dragon};
    std::vector<BuffConfig> tables = config.GetFlagBuff(all);
    for (BuffConfig& table : config.GetEnemyBuff(all)) {
        tables.push_back(std::move(table));
    }
    for (const BuffConfig& table : tables) {
        EXPECT_FALSE(table.buffList.empty());
        for (const BuffKeyData& row : table.buffList) {
            EXPECT_TRUE(PlayerData::HasAttribute(row.buffKey)) << row.buffKey;
            for (const BuffData& value : row.valueList) {
                // A draw returns the value entry, not its row, so a value with another key would
                // give a different buff from the one its row stands for.
                EXPECT_EQ(value.buffKey, row.buffKey);
                // An empty hex means the colour name is unknown. The level cannot show that,
                // because "Default" has level -1 too.
                EXPECT_NE(value.GetBuffColorHex(), "") << row.buffKey;
            }
        }
    }
}

TEST(GameTextsTest, TheEnglishFragmentsDefineEveryKeyOnce) {
    // A key defined in two fragments keeps whichever loads first: the other text is silently
    // lost, so the shipped texts must load without a single warning.
    Engine::LogCapture capture;
    // Loaded while the capture is alive, since warnings come out during loading. The fixture's
    // service would not do: it has already loaded before a test body starts.
    Engine::Localization texts{Engine::DataFolder::FromEnvironment("data").Root() / "localization"};
    ASSERT_TRUE(texts.Initialize("en"));
    for (const Engine::LogCapture::Entry& entry : capture.Entries()) {
        EXPECT_LT(entry.level, Engine::LogLevel::Warning) << entry.message;
    }
}

}  // namespace
}  // namespace Quarn::Game
