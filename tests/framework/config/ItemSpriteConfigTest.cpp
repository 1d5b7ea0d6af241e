// Tests of the item display table's lookups: icon, rarity, name, description and colour (the
// scrolls it falls back to are the run's: tests/layers/ItemTableScrollsTest.cpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/Localization.h"
#include "framework/config/ItemColor.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/ScrollType.h"

namespace {

using namespace Quarn;
using Common::ItemRarity;
using Item::ItemSpriteConfig;
using Localization::QuarnLocalization;

// Looks items up in a small table parsed afresh for each fixture test, with a repeated key, a
// rarity given as a number and an entry for unknown keys. Lookups hand back entries of that table,
// and the entries build their names and descriptions through the localization service installed at
// the time, or show their keys when there is none. That service is global state, so TearDown
// removes it. The colour tests need neither table nor service.
class ItemSpriteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::TableSource source("item_config.json");
        items = ItemSpriteConfig::Load(nlohmann::ordered_json::parse(R"({
            "items": [
                {"itemID": "Currency_Gold", "itemImg": "icons/gold", "itemRarity": "Normal"},
                {"itemID": "Arrow_Split", "itemImg": "icons/split_item", "itemRarity": "Arrow"},
                {"itemID": "Currency_Gold", "itemImg": "icons/gold_second", "itemRarity": "Epic"},
                {"itemID": "Rune", "itemImg": "icons/rune", "itemRarity": 7}
            ],
            "unknownItemSetting": {"itemID": "Item_Unknown", "itemImg": "icons/unknown"}
        })"),
                                       source);
        // A repeated key and a numeric rarity are accepted input and are not reported as problems.
        EXPECT_EQ(source.ProblemCount(), 0);
    }
    // The installed service is a local of one test, so the pointer must not reach the next test.
    // TearDown also runs after a failed ASSERT.
    void TearDown() override { QuarnLocalization::SetService(nullptr); }

    ItemSpriteConfig items;
};

TEST_F(ItemSpriteConfigTest, LookupsFindTheFirstEntryElseTheUnknownOne) {
    struct Case {
        const char* key;
        const char* icon;
        ItemRarity rarity;
    };
    // The number 7 in the table reads as Mystic. The unknown entry states no rarity and reads as
    // Normal, which is why missing keys expect Normal too.
    const Case cases[] = {
        {"Currency_Gold", "icons/gold", ItemRarity::Normal},  // the first of two entries
        {"Arrow_Split", "icons/split_item", ItemRarity::Arrow},
        {"Rune", "icons/rune", ItemRarity::Mystic},              // rarity by number
        {"currency_gold", "icons/unknown", ItemRarity::Normal},  // keys are case-sensitive
        {"Nothing", "icons/unknown", ItemRarity::Normal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(items.GetItemSprite(c.key), c.icon) << c.key;
        const Common::IItemData& data = items.GetItemSetting(c.key);
        EXPECT_EQ(data.GetIcon(), c.icon) << c.key;
        EXPECT_EQ(data.GetItemRarity(), c.rarity) << c.key;
        // Without a catalogue no key shows a scroll, not even one with an entry of its own.
        EXPECT_EQ(items.GetScrollShown(c.key, nullptr), nullptr) << c.key;
    }
    // Compares addresses: a miss returns the table's own fallback entry, not a copy, so callers
    // can recognise a miss this way.
    EXPECT_EQ(&items.GetItemSetting("Nothing"), &items.unknownItemSetting);
}

TEST_F(ItemSpriteConfigTest, NamesAndDescriptionsAreLocalizedOrShowTheirKeys) {
    EXPECT_EQ(items.GetItemSetting("Currency_Gold").GetLocalizationName(false), "Currency_Gold");
    EXPECT_EQ(items.GetItemSetting("Nothing").GetLocalizationName(false), "Item_Unknown")
        << "the unknown entry shows its own key";

    auto folder = std::filesystem::temp_directory_path() /
                  ("quarn_item_config_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // service reads it. A description is looked up under the item's key plus "_Desc".
    std::ofstream(folder / "en.json") << R"({"Default": {
        "Currency_Gold": "Gold", "Currency_Gold_Desc": "Shiny coins"}})";
    Engine::Localization service(folder);
    ASSERT_TRUE(service.Initialize("en"));
    QuarnLocalization::SetService(&service);

    const Common::IItemData& gold = items.GetItemSetting("Currency_Gold");
    EXPECT_EQ(gold.GetLocalizationName(false), "Gold");
    EXPECT_EQ(gold.GetDescription(), "Shiny coins");
    // Passing true wraps the localized name in a colour tag for the entry's rarity; false gives
    // the bare name.
    EXPECT_EQ(gold.GetLocalizationName(true),
              "<color=#" + Item::ItemColor::RarityColorHex(ItemRarity::Normal) + ">Gold</color>");
    std::filesystem::remove_all(folder);
}

TEST(ItemColorTest, RaritiesTakeTheColourOfTheScrollKindOfTheSameName) {
    using Game::ScrollType;
    using Item::ItemColor;
    struct Case {
        ItemRarity rarity;
        ScrollType kind;
    };
    // Rarities and kinds are paired by name, so the two enums need not share numbers. The last row
    // is a value outside the enum, which takes the Normal colour.
    const Case cases[] = {
        {ItemRarity::Normal, ScrollType::Normal},
        {ItemRarity::Rare, ScrollType::Rare},
        {ItemRarity::Epic, ScrollType::Epic},
        {ItemRarity::Legendary, ScrollType::Legendary},
        {ItemRarity::Curse, ScrollType::Curse},
        {ItemRarity::Arrow, ScrollType::Arrow},
        {ItemRarity::Sword, ScrollType::Sword},
        {ItemRarity::Mystic, ScrollType::Mystic},
        {ItemRarity::Immortal, ScrollType::Immortal},
        {static_cast<ItemRarity>(42), ScrollType::Normal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemColor::RarityColorHex(c.rarity),
                  ItemColor::ToHex(ItemColor::ScrollTextColor(c.kind)))
            << Common::ToString(c.rarity);
    }
    // The loop compares two computed colours and would still pass if Arrow fell back to Normal on
    // both sides; this rules that out.
    EXPECT_NE(ItemColor::RarityColorHex(ItemRarity::Arrow),
              ItemColor::RarityColorHex(ItemRarity::Normal))
        << "Arrow is a kind with its own colour, not the Normal one";

    // A setting built by hand needs no table. With no service installed, the key itself goes
    // inside the colour tag.
    ItemSpriteConfig::ItemSetting arrow;
    arrow.itemID = "Bow";
    arrow.itemRarity = ItemRarity::Arrow;
    EXPECT_EQ(arrow.GetLocalizationName(true),
              "<color=#" + ItemColor::RarityColorHex(ItemRarity::Arrow) + ">Bow</color>");
}

TEST(ItemColorTest, HexCodesCutEachChannelToAByte) {
    struct Case {
        glm::vec4 color;
        const char* hex;
    };
    // Channels are multiplied by 255 and cut, not rounded: 0.78 gives 198.9, so C6 and not C7; 0.5
    // gives 127.5, so 7F and not 80. Values outside 0 to 1 are clamped first: 2.0 becomes FF and
    // -1.0 becomes 00.
    const Case cases[] = {
        {{1.0f, 0.78f, 0.61f, 1.0f}, "FFC69BFF"},
        {{0.33f, 1.0f, 0.33f, 1.0f}, "54FF54FF"},
        {{0.9f, 0.0f, 0.0f, 0.5f}, "E500007F"},
        {{2.0f, -1.0f, 0.0f, 1.0f}, "FF0000FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Item::ItemColor::ToHex(c.color), c.hex);
    }
}

}  // namespace
