// The run scene's manager plays with the app's own services, handed in by the scene's builder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/Preferences.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"
#include "run/items/FlagBuffWeights.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"
#include "tests/app/RunSceneFixture.h"
#include "tests/support/DecoyPlayState.h"
#include "tests/support/RunScrolls.h"

namespace Quarn::Testing {
namespace {

class RunSceneServicesTest : public RunSceneFixture {};

TEST_F(RunSceneServicesTest, ARunPlaysAtTheFrameRateTheAppsStoreHoldsWhenItStarts) {
    StartPastLogin();
    // Chosen in the lobby after the start-up applied the stored rate: only the run reads it.
    Engine::Preferences& store = *app->Services().preferences;
    store.SetInt("FPS", 45);
    World().SetTargetFrameRate(60);
    PlayUntilStarted();
    EXPECT_EQ(World().TargetFrameRate(), 45);
}

// The run takes its mode, its save, the scroll book and the flag levels from the app root the
// run scene's builder hands it; a decoy in the play-state locator (no keeper, no start pack)
// would give a Normal run on a record of its own, no book scroll and unweighted flag buffs.
TEST_F(RunSceneServicesTest, ARunStartsFromTheAppRootItsBuilderHandsInNotTheLocators) {
    dataFolder =
        std::filesystem::path(QUARN_SOURCE_DIR) / "data";  // the shipped scrolls and tables
    StartPastEmptyLogin();
    Main::MainManager& root = *Main::MainManager::Instance();
    Common::GameSave& save = *root.GameSaveManager()->SaveData();
    const char* const kScroll = "TreasureExtraDrop";
    save.ScrollBook_Preset.push_back(std::make_unique<Common::IntTextMap>());
    save.ScrollBook_Preset[0]->Add(0, kScroll);
    save.Flags.Set("Health", 30);
    DecoyPlayState decoy(root);

    struct Heard {
        bool started = false;
        void On(Event::EventArgs&) { started = true; }
    } heard;
    Event::SubscriptionList subscriptions;
    subscriptions.Add(Bus::Subscribe<Bus::GameStart>(&heard, &Heard::On));
    root.PlayGame(Main::GameMode::Hard, 1);
    ASSERT_TRUE(RunUntilScene("PrototypeScene"));
    ASSERT_TRUE(driver->RunUntil([&] { return heard.started; }, 100));

    Game::GameManager& run = *Game::GameManager::Instance();
    EXPECT_EQ(run.CurMode(), Main::GameMode::Hard);
    EXPECT_EQ(run.SaveData(), root.GameSaveManager()->SaveData());
    EXPECT_EQ(run.AppSave(), root.GameSaveManager()->SaveData());

    const Game::ScrollData* entry =
        Res::ResourcesManager::Instance()->ScrollContainer()->GetByName(kScroll);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(HeroOwnsScroll(*entry)) << "the book's scroll is the hero's from the run's start";

    Game::ItemManager& items = *run.m_ItemManager;
    const std::vector<Game::BuffConfig> configs =
        run.m_buffCategoryConfig->GetFlagBuff(run.BuffTypes());
    std::vector<const Game::BuffConfig*> tables;
    for (const Game::BuffConfig& config : configs) {
        tables.push_back(&config);
    }
    const Game::BuffConfigData unweighted = items.CombineBuffConfig(tables);
    const auto health = [](const Game::BuffConfigData& table) -> const Game::BuffKeyData* {
        for (const Game::BuffKeyData& row : table.buffList) {
            if (row.buffKey == "Health") {
                return &row;
            }
        }
        return nullptr;
    };
    ASSERT_NE(health(unweighted), nullptr);
    ASSERT_NE(health(items.FlagBuffConfigData()), nullptr);
    const auto weights = [](const Game::BuffKeyData& row) {
        std::vector<int> all{row.weight};
        for (const auto& value : row.valueList) {
            all.push_back(value.weight);
        }
        return all;
    };
    Game::BuffKeyData atThirty = health(unweighted)->Clone();
    Game::ReweightByFlagLevel(atThirty, 30);
    Game::BuffKeyData atNone = health(unweighted)->Clone();
    Game::ReweightByFlagLevel(atNone, 0);
    ASSERT_NE(weights(atThirty), weights(atNone)) << "level 30 opens the row's higher values";
    EXPECT_EQ(weights(*health(items.FlagBuffConfigData())), weights(atThirty));
}

}  // namespace
}  // namespace Quarn::Testing
