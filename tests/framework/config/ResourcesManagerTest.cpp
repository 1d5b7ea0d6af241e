// Tests of the configuration assets' loading: order, reruns, failures and the shipped assets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/DataAssetStore.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "framework/config/ResourcesManager.h"
#include "framework/save/GameSave.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/vocab/ScrollType.h"

namespace {

using namespace Quarn;
using Engine::LogLevel;
using Res::ResourcesManager;

std::filesystem::path ShippedData() {
    const char* dir = std::getenv("QUARN_DATA_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path("data");
}

class ResourcesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("quarn_resources_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    ResourcesManager& Manager(const std::filesystem::path& root) {
        store = std::make_unique<Engine::DataAssetStore>(root, world.GetMainThreadQueue());
        auto& manager = world.CreateObject("ResourcesManager").AddComponent<ResourcesManager>();
        manager.assetStore = store.get();
        return manager;
    }
    void Write(const std::string& key, const std::string& text) {
        auto path = folder / (key + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // Steps frames until the load has finished; file reads run on a worker, so between frames
    // the worker is given a moment of real time.
    void Run(ResourcesManager& manager) {
        Engine::Task<void> task = manager.LoadAllAsync();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsDone() && std::chrono::steady_clock::now() < giveUp) {
            driver.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(task.IsDone());
        ASSERT_FALSE(task.IsFaulted());
    }

    std::filesystem::path folder;
    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Engine::HeadlessDriver driver{world};
    std::unique_ptr<Engine::DataAssetStore> store;
};

TEST_F(ResourcesManagerTest, ShippedAssetsLoadCleanWithAFrameForEveryRarityAndKind) {
    Engine::LogCapture log;
    ResourcesManager& manager = Manager(ShippedData());
    manager.UseDefaultReferences();
    Run(manager);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);

    ASSERT_NE(manager.ItemConfig(), nullptr);
    ASSERT_NE(manager.ItemFrameConfig(), nullptr);
    ASSERT_NE(manager.EnhanceGoldConfig(), nullptr);
    ASSERT_NE(manager.EnhanceFlagConfig(), nullptr);
    ASSERT_NE(manager.ScrollContainer(), nullptr);
    ASSERT_NE(manager.ScrollSlotsConfig(), nullptr);
    ASSERT_NE(manager.GameModeSetting(), nullptr);
    ASSERT_NE(manager.PetConfig(), nullptr);
    for (const auto& pet : manager.PetConfig()->PetDatas) {
        EXPECT_NE(pet.battleEffect, nullptr) << pet.ID << ": battle effects are linked";
    }
    ASSERT_EQ(manager.TalentConfigs().size(), manager.m_TalentConfigList.size());
    for (const auto& talent : manager.TalentConfigs()) {
        ASSERT_NE(talent, nullptr);
    }
    EXPECT_TRUE(manager.ScrollContainer()->IsScroll("Arrow_Split")) << "indexes are built";

    const auto& frames = *manager.ItemFrameConfig();
    auto hasFrame = [&frames](const std::string& name) {
        return &frames.GetItemSetting(name, nullptr) != &frames.unknownItemSetting;
    };
    for (int rarity = 0; rarity <= 8; ++rarity) {
        EXPECT_TRUE(hasFrame(Common::ToString(static_cast<Common::ItemRarity>(rarity))));
    }
    for (int kind = 0; kind <= static_cast<int>(Game::ScrollType::Immortal); ++kind) {
        EXPECT_TRUE(hasFrame(Game::ToString(static_cast<Game::ScrollType>(kind)))) << kind;
    }

    // Every currency of the save and every scroll has its own icon through the item table.
    const auto& items = *manager.ItemConfig();
    for (const auto& field : Common::GameSave::Fields().Fields()) {
        std::string name(field.name);
        if (name.rfind("Currency_", 0) == 0) {
            EXPECT_NE(items.GetItemSprite(name), items.unknownItemSetting.itemImg) << name;
        }
    }
    for (const auto& scroll : manager.ScrollContainer()->AllEvents) {
        EXPECT_EQ(items.GetItemSprite(scroll.Name), scroll.Icon) << scroll.Name;
    }
}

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
    ASSERT_EQ(manager.TalentConfigs().size(), 2u) << "failed talents keep their places";
    EXPECT_EQ(manager.TalentConfigs()[0], nullptr);
}

TEST_F(ResourcesManagerTest, ARerunLoadsOnlyWhatIsMissingAndRebuildsTheCatalogue) {
    Write("items", R"({"items": [{"itemID": "Currency_Gold", "itemImg": "icons/gold"}]})");
    Write("scrolls", R"({"AllEvents": [{"Name": "Crit_Eye", "Config": {"ScrollType": "Rare"}}]})");
    Write("talent", R"({"talentKey": "Talent_Attack", "maxLevel": 3})");
    ResourcesManager& manager = Manager(folder);
    manager.m_Ref_ItemConfig = "items";
    manager.m_Ref_EnhanceGoldConfig = "gold";
    manager.m_Ref_ScrollContainer = "scrolls";
    manager.m_TalentConfigList = {};
    {
        Engine::LogCapture log;
        Run(manager);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "EnhanceGoldConfig from gold"));
    }
    const auto* items = manager.ItemConfig();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(manager.EnhanceGoldConfig(), nullptr);
    EXPECT_TRUE(manager.TalentConfigs().empty());

    Write("gold", R"({"enhanceDatas": [{"ability": "Attack", "value": 5, "maxLevel": 10}]})");
    Write("items", R"({"items": []})");
    manager.m_TalentConfigList = {"talent"};
    Run(manager);
    EXPECT_EQ(manager.ItemConfig(), items) << "an asset held is not loaded again";
    EXPECT_EQ(items->GetItemSprite("Currency_Gold"), "icons/gold");
    ASSERT_NE(manager.EnhanceGoldConfig(), nullptr) << "what failed before is tried again";
    EXPECT_FLOAT_EQ(manager.EnhanceGoldConfig()->FindAbilityUnit("Attack"), 5.0f);
    ASSERT_EQ(manager.TalentConfigs().size(), 1u) << "an empty talent list is tried again";
    EXPECT_EQ(manager.TalentConfigs()[0]->talentKey, "Talent_Attack");

    manager.m_TalentConfigList = {"talent", "talent"};
    Run(manager);
    EXPECT_EQ(manager.TalentConfigs().size(), 1u) << "a talent list holding anything stays";
    EXPECT_TRUE(manager.ScrollContainer()->IsScroll("Crit_Eye"));
    EXPECT_EQ(items->GetItemSetting("Crit_Eye").GetItemRarity(), Common::ItemRarity::Rare)
        << "item lookups reach the loaded catalogue";
}

TEST_F(ResourcesManagerTest, AManagerDestroyedWhileLoadingIsNotWrittenTo) {
    ResourcesManager& manager = Manager(ShippedData());
    manager.UseDefaultReferences();
    Engine::Task<void> task = manager.LoadAllAsync();
    manager.GetSceneObject().Destroy();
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
    auto& manager = world.CreateObject("ResourcesManager").AddComponent<ResourcesManager>();
    manager.UseDefaultReferences();
    Run(manager);
    EXPECT_EQ(manager.ItemConfig(), nullptr);
    EXPECT_EQ(manager.GameModeSetting(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 8 + static_cast<int>(manager.m_TalentConfigList.size()));
}

}  // namespace
