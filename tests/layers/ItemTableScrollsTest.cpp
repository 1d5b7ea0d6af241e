// Tests of the configuration assets and the item table with the run linked in: the run loads
// and links the scroll catalogue and the pets, and the item table falls back to its scrolls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/services/Localization.h"
#include "framework/config/ItemColor.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/config/ResourcesManager.h"
#include "framework/save/GameSave.h"
#include "framework/save/QuarnItem.h"
#include "framework/text/QuarnLocalization.h"
#include "run/PetConfig.h"
#include "scrolls/ScrollContainer.h"
#include "tests/framework/config/ResourcesFixture.h"

namespace Quarn::Testing {
namespace {

using Common::ItemRarity;
using Engine::LogLevel;
using Item::ItemSpriteConfig;
using Localization::QuarnLocalization;
using Res::ResourcesManager;
using RunConfigAssetsTest = ResourcesFixture;

TEST_F(RunConfigAssetsTest, TheShippedCatalogueAndPetsLoadLinkedAndIndexed) {
    // The capture is made before the manager so that messages from loading and linking are counted
    // too.
    Engine::LogCapture log;
    ResourcesManager& manager = Manager(ShippedData());
    manager.UseDefaultReferences();
    Run(manager);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);

    ASSERT_NE(manager.ScrollContainer(), nullptr);
    ASSERT_NE(manager.PetConfig(), nullptr);
    // An empty pet list would let the loop below pass without checking a single link.
    ASSERT_FALSE(manager.PetConfig()->PetDatas.empty());
    for (const auto& pet : manager.PetConfig()->PetDatas) {
        ASSERT_NE(pet.battleEffect, nullptr) << pet.ID << ": battle effects are linked";
        // The lookup goes by address, so the pet must point at the very config object the
        // catalogue holds; an equal copy would not be found.
        EXPECT_NE(manager.ScrollContainer()->GetByConfig(pet.battleEffect.get()), nullptr)
            << pet.ID << ": to the catalogue's own asset";
    }
    EXPECT_TRUE(manager.ScrollContainer()->IsScroll("Arrow_Split")) << "indexes are built";

    // Every scroll has its own icon through the item table.
    const auto& items = *manager.ItemConfig();
    for (const auto& scroll : manager.ScrollContainer()->AllEvents) {
        // No catalogue is passed here, so the lookup has to find the one the manager loaded. The
        // fixture further down passes its own.
        EXPECT_EQ(items.GetItemSprite(scroll.Name), scroll.Icon) << scroll.Name;
    }
}

TEST_F(RunConfigAssetsTest, ARerunRebuildsTheCatalogueAndTellsTheSaveItsScrolls) {
    // Only the item table exists for the first run. The scroll file is written later, so the first
    // attempt to load it has to fail.
    Write("items", R"({"items": [{"itemID": "Currency_Gold", "itemImg": "icons/gold"}]})");
    ResourcesManager& manager = Manager(folder);
    manager.m_Ref_ItemConfig = "items";
    manager.m_Ref_ScrollContainer = "scrolls";
    // An empty list leaves the two assets named above as the ones this test is about.
    manager.m_TalentConfigList = {};
    {
        // The capture lives in its own block, so it covers just the run that is expected to log an
        // error.
        Engine::LogCapture log;
        Run(manager);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "ScrollContainer from scrolls"));
    }
    EXPECT_EQ(manager.ScrollContainer(), nullptr);

    Write("scrolls", R"({"AllEvents": [{"Name": "Crit_Eye", "Config": {"ScrollType": "Rare"}}]})");
    // The same manager runs again with the same references; the only change is the file that now
    // exists.
    Run(manager);
    ASSERT_NE(manager.ScrollContainer(), nullptr) << "what failed before is tried again";
    EXPECT_TRUE(manager.ScrollContainer()->IsScroll("Crit_Eye"));
    // Crit_Eye is not in the item file, so Rare can only come from the ScrollType in the
    // catalogue.
    EXPECT_EQ(manager.ItemConfig()->GetItemSetting("Crit_Eye").GetItemRarity(), ItemRarity::Rare)
        << "item lookups reach the loaded catalogue";

    Common::GameSave save;
    // The save is handed no catalogue, yet it must recognise the name as a scroll: the one copy
    // granted is counted in the scroll book.
    save.GetItems({std::make_shared<Common::QuarnItem>("Crit_Eye", Framework::Decimal(1))}, "Test");
    EXPECT_EQ(save.ScrollBook_ScrollLevel.GetValueOrDefault("Crit_Eye"), 1)
        << "the save record grants a catalogue scroll as a book copy";
}

// Builds both tables from text without a manager, so the tests pass the catalogue to each lookup
// and can also leave it out.
class ItemTableScrollsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::TableSource source("item_config.json");
        items = ItemSpriteConfig::Load(nlohmann::ordered_json::parse(R"({
            "items": [
                {"itemID": "Currency_Gold", "itemImg": "icons/gold", "itemRarity": "Normal"},
                {"itemID": "Arrow_Split", "itemImg": "icons/split_item", "itemRarity": "Arrow"}
            ],
            "unknownItemSetting": {"itemID": "Item_Unknown", "itemImg": "icons/unknown"}
        })"),
                                       source);
        Game::TableSource scrollSource("scroll_container.json");
        // Arrow_Split is also in the item table, and Crit_Eye appears twice with different icons
        // and kinds, so the data covers precedence between the tables and within the catalogue.
        scrolls = Game::ScrollContainer::Load(nlohmann::ordered_json::parse(R"({
            "AllEvents": [
                {"Name": "Arrow_Split", "Icon": "scrolls/split", "Config": {"ScrollType": "Arrow"}},
                {"Name": "Crit_Eye", "Icon": "scrolls/crit", "Config": {"ScrollType": "Rare"}},
                {"Name": "Multi", "Icon": "scrolls/multi",
                 "Config": {"ScrollType": "Weapon_MultiArrow", "class": "BaseLevelScroll"}},
                {"Name": "Crit_Eye", "Icon": "scrolls/crit_second", "Config": {"ScrollType": "Epic"}}
            ]})"),
                                              scrollSource);
        // The repeated Crit_Eye and the weapon kind must not be reported as problems in the table.
        EXPECT_EQ(scrollSource.ProblemCount(), 0);
        // InitDict has to follow Load, since it works on the entries that were loaded.
        scrolls.InitDict();
    }
    // The service is a local variable of the test that sets it, so the shared pointer is cleared
    // here before another test could use it.
    void TearDown() override { QuarnLocalization::SetService(nullptr); }

    ItemSpriteConfig items;
    Game::ScrollContainer scrolls;
};

TEST_F(ItemTableScrollsTest, LookupsPreferItemsThenScrollsThenTheUnknownEntry) {
    struct Case {
        const char* key;
        const char* icon;
        ItemRarity rarity;
        const char* scrollShown;  // the icon of the entry shown as a scroll, or none
    };
    // Each key takes a different path. The scroll column is empty for Arrow_Split although the
    // catalogue has it, because the item entry wins and nothing is then shown as a scroll. The
    // unknown entry names no rarity in its JSON and reads as Normal.
    const Case cases[] = {
        {"Currency_Gold", "icons/gold", ItemRarity::Normal, nullptr},
        {"Arrow_Split", "icons/split_item", ItemRarity::Arrow, nullptr},  // item over scroll
        {"Crit_Eye", "scrolls/crit", ItemRarity::Rare, "scrolls/crit"},   // the first entry
        {"Multi", "scrolls/multi", ItemRarity::Normal, "scrolls/multi"},  // weapon kinds: Normal
        {"Nothing", "icons/unknown", ItemRarity::Normal, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(items.GetItemSprite(c.key, &scrolls), c.icon);
        const Common::IItemData& data = items.GetItemSetting(c.key, &scrolls);
        EXPECT_EQ(data.GetIcon(), c.icon);
        EXPECT_EQ(data.GetItemRarity(), c.rarity);
        const Game::ScrollData* shown = items.GetScrollShown(c.key, &scrolls);
        // A missing scroll is turned into the text "none" on both sides, so one comparison covers
        // the rows with and without a scroll.
        EXPECT_EQ(shown != nullptr ? shown->Icon : "none",
                  c.scrollShown != nullptr ? c.scrollShown : "none");
    }
    // Addresses are compared: an unknown name gets a reference to the table's own fallback entry,
    // not a copy.
    EXPECT_EQ(&items.GetItemSetting("Nothing", &scrolls), &items.unknownItemSetting);
    EXPECT_EQ(items.GetItemSprite("Crit_Eye", nullptr), "icons/unknown")
        << "without a catalogue no name is a scroll";
    EXPECT_EQ(&items.GetItemSetting("Crit_Eye", &scrolls),
              &items.GetItemSetting("Crit_Eye", &scrolls))
        << "a scroll's display data is made once";
}

TEST_F(ItemTableScrollsTest, AScrollShowsItsLocalizedNameInItsKindsColour) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    auto folder = std::filesystem::temp_directory_path() /
                  ("quarn_item_scrolls_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the service reads the folder.
    std::ofstream(folder / "en.json") << R"({"Default": {
        "Scroll_Crit_Eye_Name": "Eye of Crits", "Scroll_Crit_Eye_Desc": "Crits more"}})";
    Engine::Localization service(folder);
    ASSERT_TRUE(service.Initialize("en"));
    QuarnLocalization::SetService(&service);

    const Common::IItemData& scroll = items.GetItemSetting("Crit_Eye", &scrolls);
    // The text key is built from the scroll's name: Crit_Eye is looked up as Scroll_Crit_Eye_Name,
    // and its description as Scroll_Crit_Eye_Desc. Passing false gives the plain name without the
    // colour tag.
    EXPECT_EQ(scroll.GetLocalizationName(false), "Eye of Crits");
    // The expected colour comes from ItemColor itself, so this fixes the form of the tag and the
    // choice of the Rare colour but not its hex value.
    EXPECT_EQ(scroll.GetLocalizationName(true),
              "<color=#" +
                  Item::ItemColor::ToHex(Item::ItemColor::ScrollTextColor(Game::ScrollType::Rare)) +
                  ">Eye of Crits</color>");
    EXPECT_EQ(scroll.GetDescription(), "Crits more");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Quarn::Testing
