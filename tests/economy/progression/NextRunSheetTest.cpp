// What the flag and talent panels buy reaches the next run: the talent on the hero's sheet as
// the run starts, the flag on the gate buffs of its ability.
#include <gtest/gtest.h>

#include "economy/flag/FlagItem.h"
#include "economy/flag/UIEnhanceFlag.h"
#include "economy/talent/UIEnhanceTalent.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "tests/economy/progression/ProgressionFixture.h"

namespace Quarn::Testing {
namespace {

class NextRunSheetTest : public ProgressionFixture {
public:
    void OnStarted(Event::EventArgs&) { runStarted = true; }
    bool runStarted = false;
};

TEST_F(NextRunSheetTest, FlagAndTalentLevelsBoughtInTheLobbyActInTheNextRun) {
    Enter([](Common::GameSave& save) {
        save.TalentPoint = 3;
        save.Currency_FlagLeaf.Set(100, "Test");
    });
    auto& talents = OpenBy<Lobby::UIEnhanceTalent>("EnhanceButton", "TalentButton");
    for (int i = 0; i < 3; ++i) {
        talents.OnTalentUpgrade();
    }
    talents.ClosePanel();
    driver->RunFrames(30);
    auto& flags = OpenBy<Lobby::UIEnhanceFlag>("EnhanceButton", "FlagButton");
    for (int i = 0; i < 3; ++i) {
        flags.m_flagItems.at(0)->m_btnUpgrade->Click();  // 15 + 20 + 25 leaves
        driver->RunFrames(1);
    }
    ASSERT_EQ(Save().Flags.GetValueOrDefault("Health", 0), 3);
    ASSERT_EQ(Save().Talents.GetValueOrDefault("Talent_Arrow", 0), 3);

    Event::SubscriptionList heard;
    heard.Add(Bus::Subscribe<Bus::GameStart>(static_cast<NextRunSheetTest*>(this),
                                             &NextRunSheetTest::OnStarted));
    Main::MainManager::Instance()->PlayGame(Main::GameMode::Normal, 1);
    ASSERT_TRUE(RunUntilScene("PrototypeScene"));
    ASSERT_TRUE(driver->RunUntil([this] { return runStarted; }, 200));
    Game::GameManager& run = *Game::GameManager::Instance();
    EXPECT_FLOAT_EQ(run.m_PlayerData().NormalAtk_ExtraDmg.Value(), 20.0f + 3 * 2.0f)
        << "the sheet's default and three levels of the arrow talent";
    // A health gate's value: three flag levels on the row's base, times the level factor.
    EXPECT_FLOAT_EQ(run.GetFlagMulti("Health", 10.0f), (1.0f + 3 * 0.02f) * 10.0f * 1.2f);
    EXPECT_FLOAT_EQ(run.GetFlagMulti("CritRate", 10.0f), 10.0f) << "that flag is at 0";
}

}  // namespace
}  // namespace Quarn::Testing
