// The lobby's panels and badges read the game data of the app root the lobby scene's builder
// hands them, on the shipped data, while another play state without game data stands in the
// play-state locator.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "economy/ChapterQuestData.h"
#include "framework/events/BusEvents.h"
#include "framework/tables/GachaLevelConfigs.h"
#include "framework/tables/GoldUpgradeLevelConfig.h"
#include "lobby/MainPanelController.h"
#include "lobby/UIEnhancePet.h"
#include "lobby/mastery/MasteryPage.h"
#include "lobby/pets/GachaInfoPanel.h"
#include "lobby/reddot/LobbyRedDot.h"
#include "tests/lobby/periphery/PeripheryFixture.h"
#include "tests/support/DecoyPlayState.h"

namespace Quarn::Testing {
namespace {

class LobbyAppRootTest : public PeripheryFixture {
protected:
    /// The lobby built with a decoy in the locator (no tables, story modes of its own); the root.
    Main::MainManager& EnterWithADecoyInTheLocator() {
        Enter([this](Common::GameSave&) {
            Main::MainManager& root = *Main::MainManager::Instance();
            decoy_.emplace(root);
            decoy_->withoutGameData = true;
        });
        return *Main::MainManager::Instance();
    }

private:
    std::optional<DecoyPlayState> decoy_;
};

// The mastery panel lays out the root's gold-upgrade grid, and the pet screen and the draw
// information page through the root's draw levels; the decoy's tables are empty.
TEST_F(LobbyAppRootTest, ThePanelsReadTheTablesOfTheAppRootTheSceneHandsIn) {
    Main::MainManager& root = EnterWithADecoyInTheLocator();
    ASSERT_FALSE(root.GoldUpgradeLevelConfig().items.empty());
    ASSERT_FALSE(root.GachaLevelData().empty());

    Bus::Send<Bus::OpenMasteryPanel>(std::string("Bow"));
    driver->RunFrames(30);
    Lobby::MasteryPanel* mastery = Hub().m_MasteryPanel.Get();
    ASSERT_NE(mastery, nullptr);
    EXPECT_TRUE(mastery->IsOpen());
    EXPECT_EQ(mastery->config, &root.GoldUpgradeLevelConfig());

    Bus::Send<Bus::OpenPetPanel>();
    driver->RunFrames(3);
    auto* pets = Find<Lobby::UIEnhancePet>();
    ASSERT_NE(pets, nullptr);
    EXPECT_EQ(pets->m_gachaLevels, &root.GachaLevelData());

    Bus::Send<Bus::OpenGachaInfo>();
    driver->RunFrames(3);
    auto* draws = Find<Lobby::GachaInfoPanel>();
    ASSERT_NE(draws, nullptr);
    EXPECT_EQ(draws->m_gachaLevels, &root.GachaLevelData());
}

// The badge rules judge the root's chapter quests by the root's chosen and shown chapters, as
// they change after the lobby is built; the decoy has no quests and stays on Normal.
TEST_F(LobbyAppRootTest, TheBadgeRulesReadTheChapterQuestsAndModesOfTheAppRootHandedIn) {
    Main::MainManager& root = EnterWithADecoyInTheLocator();
    auto* rules = Find<RedDot::LobbyRedDot>();
    ASSERT_NE(rules, nullptr);
    ASSERT_FALSE(root.ChapterQuestDatas().empty());
    EXPECT_EQ(rules->sources.chapterQuests.size(), root.ChapterQuestDatas().size());

    root.CurMode = Main::GameMode::Hard;
    root.CurChapterQuestMode = Main::GameMode::Hell;
    ASSERT_TRUE(rules->sources.currentMode);
    ASSERT_TRUE(rules->sources.shownChapterMode);
    EXPECT_EQ(rules->sources.currentMode(), Main::ToString(Main::GameMode::Hard));
    EXPECT_EQ(rules->sources.shownChapterMode(), Main::ToString(Main::GameMode::Hell));
}

}  // namespace
}  // namespace Quarn::Testing
