// The run scene's manager plays with the app's own services, handed in by the scene's builder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/AnalyticsEvent.h"
#include "engine/services/Preferences.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/save/FileSavedData.h"
#include "framework/tables/SubChallengeConfigs.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"
#include "run/exp/ExpManager.h"
#include "run/items/FlagBuffWeights.h"
#include "run/speed/SpeedUpBtnController.h"
#include "run/world/AreaNode.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/UIAngelPanel.h"
#include "run_ui/UIGameOverPanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/UINPCDevilPanel.h"
#include "run_ui/npc/UIMerchantItem.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/core/GameEventTrigger.h"
#include "tests/app/RunSceneFixture.h"
#include "tests/support/DecoyPlayState.h"
#include "tests/support/RunScrolls.h"

namespace Quarn::Testing {
namespace {

class RunSceneServicesTest : public RunSceneFixture {
protected:
    /// The app on the shipped data past an empty login, with a decoy in the play-state locator
    /// that has no game data, keeper or start pack of its own while the test lives.
    Main::MainManager& StartWithADecoyInTheLocator() {
        dataFolder = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
        StartPastEmptyLogin();
        Main::MainManager& root = *Main::MainManager::Instance();
        decoy_.emplace(root);
        decoy_->withoutGameData = true;
        return root;
    }
    /// Presses play on the app root for a run of mode from level; the run once it has started.
    Game::GameManager* StartRunOn(Main::PlayState& root, Main::GameMode mode, int level) {
        started = false;
        Event::Dispatcher& bus = *Event::Dispatcher::Instance();
        subscriptions_.Add(bus.Subscribe("GameStart", static_cast<RunSceneFixture*>(this),
                                         &RunSceneFixture::OnStarted));
        root.PlayGame(mode, level);
        const bool loaded = RunUntilScene("PrototypeScene");
        const bool running = loaded && driver->RunUntil([this] { return started; }, 100);
        subscriptions_.Clear();
        return running ? Game::GameManager::Instance() : nullptr;
    }
    /// Steps until the run's end panel has settled the run; the panel, or null.
    UI::UIGameOverPanel* UntilTheEndPanelSettles(Game::GameManager& run) {
        auto& panels = static_cast<UI::UIManager&>(*run.m_UIManager);
        const bool settled = driver->RunUntil(
            [&] { return panels.m_uiGameOverPanel && panels.m_uiGameOverPanel->IsSettled(); }, 300);
        return settled ? panels.m_uiGameOverPanel.Get() : nullptr;
    }

private:
    std::optional<DecoyPlayState> decoy_;
};

std::vector<std::string> NamesOf(const Game::GameManager::RewardList& items) {
    std::vector<std::string> names;
    for (const auto& item : items) {
        names.push_back(item->ItemName());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Text(const Engine::AnalyticsEvent& event, const std::string& name) {
    const Engine::AnalyticsValue* value = event.Field(name);
    return value != nullptr && std::holds_alternative<std::string>(*value)
               ? std::get<std::string>(*value)
               : std::string();
}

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

// A story run reads its game data from the app root its builder hands in: the level's
// difficulty and the enemies' strength from its difficulty lists, the areas from its event and
// base-area rows, the level thresholds from its experience table, a boss drop's scroll chances
// from its chance rows, the speed button's top level from its save's monthly card, the end's
// rewards from its reward rule; and the end clears the run chosen for resuming on that root. The
// decoy in the locator would give no listed difficulty, no event rows, no levels, no chances, two
// speeds and no rewards, and would keep the root's chosen run.
TEST_F(RunSceneServicesTest, AStoryRunReadsItsGameDataFromTheAppRootItsBuilderHandsIn) {
    Main::MainManager& root = StartWithADecoyInTheLocator();
    root.GameSaveManager()->SaveData()->Card_Month_Timestamp.SetValue(4102444800);  // 2100
    Game::GameManager* started = StartRunOn(root, Main::GameMode::Hard, 1);
    ASSERT_NE(started, nullptr);
    Game::GameManager& run = *started;
    Game::WorldGenerator& world = *run.GetWorldGenerator();

    const int level = run.GetCurrentLevel();
    const std::vector<float>& hard = root.AreaDifficulty().at(Main::GameMode::Hard);
    ASSERT_GE(hard.size(), static_cast<std::size_t>(level));
    const float listed = hard[static_cast<std::size_t>(level - 1)];
    ASSERT_NE(listed, static_cast<float>(level)) << "a listed value no fallback gives";
    EXPECT_FLOAT_EQ(run.GetCurrentDifficulty(), listed);
    EXPECT_FLOAT_EQ(world.ComputeHardCoefByLevel(level), listed);

    const Game::AreaNode* node = world.curAreaNode;
    ASSERT_NE(node, nullptr);
    // The four selectors share the tables they are handed: the event row stands for them.
    EXPECT_NE(node->EventSettingData(), nullptr) << "the event drawn from the rows";

    Game::ExpManager* exp = Game::ExpManager::Instance();
    ASSERT_NE(exp, nullptr);
    ASSERT_FALSE(root.IngameLevelRequireExp().empty());
    EXPECT_EQ(exp->prefixSumExpRequireList.size(), root.IngameLevelRequireExp().size());

    // Armed as the item manager arms a boss's scroll drop: handed the run, then its kind.
    auto& offer = World().CreateObject("ScrollDrop").AddComponent<Game::GameEventTrigger>();
    offer.gameManager = &run;
    offer.SetupCondition(Quarn::Enemy::EnemyType::EliteBoss, level);
    EXPECT_TRUE(offer.CurrentScrollChance().has_value()) << "an elite's chances at this level";

    Game::SpeedUpBtnController* speed = Game::SpeedUpBtnController::Instance();
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->maxSpeedLevel, 3) << "the monthly card opens the third speed";

    root.SetFileSavedData(std::make_shared<Save::FileSavedData>());
    Bus::Send<Bus::GameOver>(false);
    UI::UIGameOverPanel* end = UntilTheEndPanelSettles(run);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(root.SelectSavedData(), nullptr) << "an ended run is no longer offered to resume";
    const std::vector<std::string> names = NamesOf(end->currentRewards);
    EXPECT_NE(std::find(names.begin(), names.end(), "Currency_Gold"), names.end())
        << "the chapter's gold at the level reached";
}

// The characters' panels of a run deal from the tables of the app root the run scene's builder
// hands its panel templates: the angel spins the root's prizes, the merchant sells its goods
// and the devil offers one of its trades. The decoy in the locator has none of them.
TEST_F(RunSceneServicesTest, TheCharactersPanelsDealFromTheAppRootTheRunSceneHandsIn) {
    Main::MainManager& root = StartWithADecoyInTheLocator();
    Game::GameManager* started = StartRunOn(root, Main::GameMode::Normal, 1);
    ASSERT_NE(started, nullptr);
    auto& panels = static_cast<UI::UIManager&>(*started->m_UIManager);
    ASSERT_FALSE(root.AngelRouletteData().empty());
    ASSERT_FALSE(root.MerchantData().empty());
    ASSERT_FALSE(root.DevilData().empty());

    Bus::Send<Bus::MeetAngel>(1);
    driver->RunFrames(40);
    ASSERT_NE(panels.m_uiAngelPanel.Get(), nullptr);
    UI::UIAngelPanel& angel = *panels.m_uiAngelPanel;
    ASSERT_TRUE(angel.angelTable);
    EXPECT_EQ(&angel.angelTable(), &root.AngelRouletteData());
    angel.ClosePanel();
    driver->RunFrames(40);

    Bus::Send<Bus::MeetMerchant>(1);
    driver->RunFrames(40);
    ASSERT_NE(panels.m_uiMerchantPanel.Get(), nullptr);
    UI::UIMerchantPanel& merchant = *panels.m_uiMerchantPanel;
    ASSERT_TRUE(merchant.merchantTable);
    EXPECT_EQ(&merchant.merchantTable(), &root.MerchantData());
    const bool selling =
        std::any_of(merchant.m_shopItems.begin(), merchant.m_shopItems.end(),
                    [](const auto& item) { return item && item->GetSceneObject().ActiveSelf(); });
    EXPECT_TRUE(selling) << "the merchant lays out the root's goods";
    merchant.OnClickExit();
    driver->RunFrames(40);

    Bus::Send<Bus::MeetDevil>(1);
    driver->RunFrames(40);
    ASSERT_NE(panels.m_uiDevilPanel.Get(), nullptr);
    UI::UINPCDevilPanel& devil = *panels.m_uiDevilPanel;
    ASSERT_TRUE(devil.devilTable);
    EXPECT_EQ(&devil.devilTable(), &root.DevilData());
    EXPECT_TRUE(devil.IsOpen());
    EXPECT_TRUE(devil.currentSelectedItem.has_value()) << "a trade of the root's table";
}

// A daily challenge starts at the level of the start pack on the app root its builder hands
// in, with that root's challenge row: the row's start scrolls are the hero's, its Hard is the
// difficulty, its rewards are the win's, and the end panel logs the completed challenge at the
// pack's level. The decoy in the locator (no pack, no table, no rewards) would give level 1,
// no start scrolls, the fallback difficulty and nothing for the win.
TEST_F(RunSceneServicesTest, ADailyChallengeReadsItsLevelRowAndRewardsFromTheAppRootHandedIn) {
    Main::MainManager& root = StartWithADecoyInTheLocator();
    Game::GameManager* started = StartRunOn(root, Main::GameMode::Sub1, 2);
    ASSERT_NE(started, nullptr);
    Game::GameManager& run = *started;

    EXPECT_EQ(run.GetCurrentLevel(), 2) << "the challenge's one node at the pack's level";
    const std::vector<Game::ChallengeData>& rows = root.SubChallengeSetting().at("Sub1");
    ASSERT_GE(rows.size(), 2u);
    const Game::ChallengeData& row = rows[1];
    EXPECT_FLOAT_EQ(run.GetCurrentDifficulty(), static_cast<float>(row.Hard));
    ASSERT_FALSE(row.Skills.empty());
    for (const Game::StringIntPair& skill : row.Skills) {
        const Game::ScrollData* entry =
            Res::ResourcesManager::Instance()->ScrollContainer()->GetByName(skill.Key);
        ASSERT_NE(entry, nullptr) << skill.Key;
        EXPECT_TRUE(HeroOwnsScroll(*entry)) << skill.Key << " is a start scroll of the row";
    }

    Bus::Send<Bus::Victory>(true);
    UI::UIGameOverPanel* end = UntilTheEndPanelSettles(run);
    ASSERT_NE(end, nullptr);
    std::vector<std::string> expected;
    for (const Game::StringIntPair& reward : row.Rewards) {
        expected.push_back(reward.Key);
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(NamesOf(end->currentRewards), expected);
    bool logged = false;
    for (const auto& event : app->RecordedAnalytics()->EventsOf("design")) {
        logged =
            logged || (event.kind == "progression" && Text(event, "status") == "Complete" &&
                       Text(event, "progression1") == "Sub1" && Text(event, "progression2") == "2");
    }
    EXPECT_TRUE(logged) << "the completed challenge at the pack's level";
}

}  // namespace
}  // namespace Quarn::Testing
