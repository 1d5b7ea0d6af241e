// Tests of the configuration assets' loading: order, reruns, failures and the shipped assets,
// in a program without the run (so the run's own assets, the catalogue and the pets, fail).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "framework/config/ResourcesManager.h"
#include "framework/config/RunConfigAssets.h"
#include "framework/config/RunItemLooks.h"
#include "framework/save/GameSave.h"
#include "framework/vocab/ScrollType.h"
#include "tests/framework/config/ResourcesFixture.h"

namespace Quarn::Testing {
namespace {

using Engine::LogLevel;
using Res::ResourcesManager;
using ResourcesManagerTest = ResourcesFixture;

// Loads configuration assets through a manager made over the shipped data or over a temp folder,
// then reads the results from its getters and the captured log. A test sets the reference keys
// first; Run then starts the load and steps frames until it ends. An asset that fails leaves a
// null slot and an error line while the load goes on, so the log tells both what failed and in
// which order. The scroll catalogue and the pets need hooks that a run supplies, so they stay null
// here.
TEST_F(ResourcesManagerTest, ShippedAssetsLoadCleanWithAFrameForEveryRarityAndKind) {
    Engine::LogCapture log;
    ResourcesManager& manager = Manager(ShippedData());
    manager.UseDefaultReferences();
    Run(manager);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    const std::vector<std::string> runOnly = {
        "Failed to load asset of type ScrollContainer from config/scroll_container",
        "Failed to load asset of type PetConfig from config/pet_config"};
    // The whole list is compared, so an additional error fails the test, as does a change in the
    // order of the two expected ones.
    std::vector<std::string> errors;
    for (const auto& entry : log.Entries()) {
        if (entry.level == LogLevel::Error) {
            errors.push_back(entry.message);
        }
    }
    EXPECT_EQ(errors, runOnly) << "without a run only the run's own assets fail";

    ASSERT_NE(manager.ItemConfig(), nullptr);
    ASSERT_NE(manager.ItemFrameConfig(), nullptr);
    ASSERT_NE(manager.EnhanceGoldConfig(), nullptr);
    ASSERT_NE(manager.EnhanceFlagConfig(), nullptr);
    ASSERT_NE(manager.ScrollSlotsConfig(), nullptr);
    ASSERT_NE(manager.GameModeSetting(), nullptr);
    EXPECT_EQ(manager.ScrollContainer(), nullptr);
    EXPECT_EQ(manager.PetConfig(), nullptr);
    // Checked before the loop, which would pass without looking at anything if the list were
    // empty.
    ASSERT_EQ(manager.TalentConfigs().size(), manager.m_TalentConfigList.size());
    for (const auto& talent : manager.TalentConfigs()) {
        ASSERT_NE(talent, nullptr);
    }

    const auto& frames = *manager.ItemFrameConfig();
    // A miss returns the table's own unknownItemSetting, so comparing addresses tells a real frame
    // from the fallback, whatever the frame looks like.
    auto hasFrame = [&frames](const std::string& name) {
        return &frames.GetItemSetting(name, nullptr) != &frames.unknownItemSetting;
    };
    for (int rarity = 0; rarity <= 8; ++rarity) {
        EXPECT_TRUE(hasFrame(Common::ToString(static_cast<Common::ItemRarity>(rarity))));
    }
    // The kinds are walked by number from 0 up to Immortal; a kind numbered above it would not be
    // covered.
    for (int kind = 0; kind <= static_cast<int>(Game::ScrollType::Immortal); ++kind) {
        EXPECT_TRUE(hasFrame(Game::ToString(static_cast<Game::ScrollType>(kind)))) << kind;
    }

    // Every currency of the save has its own icon through the item table.
    const auto& items = *manager.ItemConfig();
    // The names come from the save's own field list, so a new currency field is covered without a
    // change here.
    for (const auto& field : Common::GameSave::Fields().Fields()) {
        std::string name(field.name);
        if (name.rfind("Currency_", 0) == 0) {
            // Compares the icons, not the entries: a currency whose entry merely repeats the
            // unknown icon fails as well.
            EXPECT_NE(items.GetItemSprite(name), items.unknownItemSetting.itemImg) << name;
        }
    }
}

TEST_F(ResourcesManagerTest, WithoutARunNoSlotIsFilledAndNoNameIsAScrollOrAPet) {
    // The precondition of this test: this program has no hooks installed. With a loader present
    // the catalogue below could load.
    EXPECT_EQ(Res::RunConfigAssets::Provided().loadScrolls, nullptr);
    EXPECT_EQ(Res::RunConfigAssets::Provided().link, nullptr);
    EXPECT_EQ(Item::RunItemLooks::Provided().scrollLook, nullptr);
    EXPECT_EQ(Item::RunItemLooks::FindPet(nullptr, "Cat"), nullptr);

    Write("items", R"({"items": [{"itemID": "Currency_Gold", "itemImg": "icons/gold"}],
                       "unknownItemSetting": {"itemID": "Item_Unknown", "itemImg": "icons/unknown"}})");
    // The file exists under the key the manager is given, so the failure below comes from the
    // absent loader and not from a missing file.
    Write("scrolls", R"({"AllEvents": [{"Name": "Crit_Eye", "Icon": "scrolls/crit"}]})");
    ResourcesManager& manager = Manager(folder);
    manager.m_Ref_ItemConfig = "items";
    manager.m_Ref_ScrollContainer = "scrolls";
    manager.m_TalentConfigList = {};
    {
        Engine::LogCapture log;
        Run(manager);
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 "Failed to load asset of type ScrollContainer from scrolls"))
            << "a catalogue file alone loads nothing without the run";
    }
    EXPECT_EQ(manager.ScrollContainer(), nullptr);
    ASSERT_NE(manager.ItemConfig(), nullptr);
    // The name stands in the catalogue file, but that was not loaded, so the item table answers
    // with its unknown icon.
    EXPECT_EQ(manager.ItemConfig()->GetItemSprite("Crit_Eye"), "icons/unknown");
    EXPECT_EQ(manager.ItemConfig()->GetItemSprite("Currency_Gold"), "icons/gold");
}

// The folder is empty, so every load fails, and the error lines serve as a record of the order in
// which the assets were tried.
TEST_F(ResourcesManagerTest, AssetsLoadOneAfterTheOtherInTheirFixedOrder) {
    Engine::LogCapture log;
    ResourcesManager& manager = Manager(folder);
    manager.m_Ref_ItemConfig = "a";
    manager.m_Ref_ItemFrameConfig = "b";
    manager.m_Ref_EnhanceGoldConfig = "c";
    manager.m_Ref_EnhanceFlagConfig = "d";
    manager.m_Ref_ScrollContainer = "e";
    manager.m_Ref_ScrollSlotSettings = "f";
    manager.m_Ref_GameModeSetting = "g";
    manager.m_Ref_PetConfigList = "h";
    manager.m_TalentConfigList = {"t1", "t2"};
    Run(manager);

    std::vector<std::string> failures;
    for (const auto& entry : log.Entries()) {
        // rfind with position 0 tests for a prefix; other messages logged during the load are left
        // out of the comparison.
        if (entry.message.rfind("Failed to load asset of type ", 0) == 0) {
            failures.push_back(entry.message);
        }
    }
    const std::vector<std::string> expected = {
        "Failed to load asset of type ItemSpriteConfig from a",
        "Failed to load asset of type ItemSpriteConfig from b",
        "Failed to load asset of type EnhanceGoldConfig from c",
        "Failed to load asset of type EnhanceFlagConfig from d",
        "Failed to load asset of type ScrollContainer from e",
        "Failed to load asset of type ScrollSlotsConfig from f",
        "Failed to load asset of type GameModeSetting from g",
        "Failed to load asset of type PetConfig from h",
        "Failed to load asset of type TalentConfig from t1",
        "Failed to load asset of type TalentConfig from t2",
    };
    EXPECT_EQ(failures, expected);
    EXPECT_EQ(manager.ItemConfig(), nullptr);
    EXPECT_EQ(manager.ScrollContainer(), nullptr);
    // The list keeps one place per key, null where the load failed, so an index still matches
    // m_TalentConfigList.
    ASSERT_EQ(manager.TalentConfigs().size(), 2u) << "failed talents keep their places";
    EXPECT_EQ(manager.TalentConfigs()[0], nullptr);
}

// Runs the load three times on one manager, changing files and keys in between, to see which slots
// are filled again.
TEST_F(ResourcesManagerTest, ARerunLoadsOnlyWhatIsMissing) {
    Write("items", R"({"items": [{"itemID": "Currency_Gold", "itemImg": "icons/gold"}]})");
    Write("talent", R"({"talentKey": "Talent_Attack", "maxLevel": 3})");
    ResourcesManager& manager = Manager(folder);
    manager.m_Ref_ItemConfig = "items";
    // No file exists under this key yet, so the first run leaves the slot empty for the second to
    // fill.
    manager.m_Ref_EnhanceGoldConfig = "gold";
    manager.m_TalentConfigList = {};
    {
        Engine::LogCapture log;
        Run(manager);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "EnhanceGoldConfig from gold"));
    }
    // Kept to compare addresses after the rerun: the same pointer means that the asset was not
    // replaced.
    const auto* items = manager.ItemConfig();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(manager.EnhanceGoldConfig(), nullptr);
    EXPECT_TRUE(manager.TalentConfigs().empty());

    Write("gold", R"({"enhanceDatas": [{"ability": "Attack", "value": 5, "maxLevel": 10}]})");
    // The file now lists no items. If it were read again, Currency_Gold would lose its icon, so
    // the lookup below would notice.
    Write("items", R"({"items": []})");
    manager.m_TalentConfigList = {"talent"};
    Run(manager);
    EXPECT_EQ(manager.ItemConfig(), items) << "an asset held is not loaded again";
    EXPECT_EQ(items->GetItemSprite("Currency_Gold"), "icons/gold");
    ASSERT_NE(manager.EnhanceGoldConfig(), nullptr) << "what failed before is tried again";
    EXPECT_FLOAT_EQ(manager.EnhanceGoldConfig()->FindAbilityUnit("Attack"), 5.0f);
    ASSERT_EQ(manager.TalentConfigs().size(), 1u) << "an empty talent list is tried again";
    EXPECT_EQ(manager.TalentConfigs()[0]->talentKey, "Talent_Attack");

    // Two keys against a list that holds one talent: the list is taken as loaded as soon as it is
    // not empty, and its size is not compared with the keys.
    manager.m_TalentConfigList = {"talent", "talent"};
    Run(manager);
    EXPECT_EQ(manager.TalentConfigs().size(), 1u) << "a talent list holding anything stays";
}

TEST_F(ResourcesManagerTest, AManagerDestroyedWhileLoadingIsNotWrittenTo) {
    ResourcesManager& manager = Manager(ShippedData());
    manager.UseDefaultReferences();
    // Started directly instead of through Run, because the manager has to be destroyed between the
    // start of the load and its first frame.
    Engine::Task<void> task = manager.LoadAllAsync();
    // From here on only the task may be used; the manager reference must not be touched once
    // frames run.
    manager.GetSceneObject().Destroy();
    // A load that never ends fails the check below after ten seconds instead of hanging the test
    // program.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!task.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        driver.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(task.IsDone()) << "the load ends quietly once its manager is gone";
    EXPECT_FALSE(task.IsFaulted());
}

TEST_F(ResourcesManagerTest, WithoutAStoreEveryAssetFailsAndNothingCrashes) {
    Engine::LogCapture log;
    // Built without the fixture's Manager helper, which is what assigns assetStore.
    auto& manager = world.CreateObject("ResourcesManager").AddComponent<ResourcesManager>();
    manager.UseDefaultReferences();
    Run(manager);
    EXPECT_EQ(manager.ItemConfig(), nullptr);
    EXPECT_EQ(manager.GameModeSetting(), nullptr);
    // Eight single assets, from the item table to the pets, and one per talent key, with exactly
    // one error for each.
    EXPECT_EQ(log.Count(LogLevel::Error), 8 + static_cast<int>(manager.m_TalentConfigList.size()));
}

}  // namespace
}  // namespace Quarn::Testing
