// Gold enhancement: prices, purchases through the buy button, lobby rewards and unlocks.
#include <gtest/gtest.h>

#include "content/templates/BuyButtonTemplate.h"
#include "economy/enhance/EnhanceGoldItem.h"
#include "economy/enhance/EnhanceGoldPanel.h"
#include "economy/enhance/UIEnhanceGold.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "lobby/unlock/UnlockSys.h"
#include "run/PlayerData.h"
#include "tests/lobby/LobbyFixture.h"

namespace Quarn::Testing {
namespace {

using Lobby::UIEnhanceGold;
using Row = Game::EnhanceGoldConfig::EnhanceData;

// The first level decides when a row may be drawn: with 1 it is open to the very first purchase,
// with 5 it is not. Tests use this to choose the candidates.
Row MakeRow(std::string ability, float value, int maxLevel, int firstLevel, float everyN) {
    Row row;
    row.ability = std::move(ability);
    row.value = value;
    row.maxLevel = maxLevel;
    row.unit = "Unit_Point";
    row.chance.firstLevel = firstLevel;
    row.chance.everyNLevel = everyN;
    return row;
}

class EnhanceGoldTest : public LobbyFixture {
protected:
    EnhanceGoldTest() {
        for (const char* name : {"EnhanceGold", "UnlockSys"}) {
            Listen(name);
        }
        // The generator is shared by all pages, so it is seeded for each test. Otherwise a draw
        // would depend on the tests that ran before.
        UIEnhanceGold::DrawRandom().Seed(7);
    }
    // The page class holds a static pointer to this fixture's configuration. It must be cleared
    // before that member is destroyed, and the stored maximum level goes with it, so the next test
    // starts from neither.
    ~EnhanceGoldTest() override {
        UIEnhanceGold::SetConfig(nullptr);
        UIEnhanceGold::ResetMaxLevel();
    }
    // The maximum level is kept apart from the configuration, so it is reset after the rows
    // change. Call this before building the page, which makes one tile per row.
    void UseRows(std::vector<Row> rows) {
        config_.enhanceDatas = std::move(rows);
        UIEnhanceGold::SetConfig(&config_);
        UIEnhanceGold::ResetMaxLevel();
    }
    /// The page with one tile per row and a real buy button, started.
    UIEnhanceGold& BuildPage() {
        Engine::SceneObject& root = World().CreateObject("GoldPage");
        Engine::SceneObject& button = Content::BuildBuyButton(root, "Upgrade");
        auto& page = root.AddComponent<UIEnhanceGold>();
        for (std::size_t i = 0; i < config_.enhanceDatas.size(); ++i) {
            Engine::SceneObject& tile = World().CreateObject("Tile", &root);
            auto& item = tile.AddComponent<Lobby::EnhanceGoldItem>();
            item.m_itemName = &World().CreateObject("Name", &tile).AddComponent<Engine::Text>();
            page.m_items.emplace_back(&item);
        }
        // The tiles and the button are linked before the first frame, as the page starts during
        // the two frames that follow. After them its price can be read.
        page.m_upgradeBtn = button.GetComponent<BuyButton::UIBuyButton>();
        Frames(2);
        return page;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            World().Step(1.0f / 60.0f);
        }
    }
    void SetGold(std::int64_t gold) { Save().Currency_Gold.Set(gold, "Test"); }
    const Game::EnhanceGoldConfig& Config() const { return config_; }

private:
    Game::EnhanceGoldConfig config_;
};

TEST_F(EnhanceGoldTest, PriceStepsUpAtEachThreshold) {
    // Most cases pair a threshold with the level just after it, because the threshold still
    // carries the price of the old step. From 10 to 20 a level adds 20, so 200 becomes 400; level
    // 21 adds 50 and gives 450, and thirty such steps lead to 1900 at level 50.
    const std::pair<int, int> cases[] = {
        {0, 100},    {10, 200},   {11, 220},    {20, 400},    {21, 450},    {50, 1900},  {51, 2000},
        {100, 6900}, {101, 7050}, {200, 24400}, {250, 39400}, {300, 64400}, {301, 65200}};
    for (const auto& [level, price] : cases) {
        EXPECT_EQ(UIEnhanceGold::GetUpgradeGold(level), Framework::Decimal(price)) << level;
    }
}

TEST_F(EnhanceGoldTest, APurchaseTakesThePriceAndRaisesAStatOfTheNextRunsSheet) {
    UseRows({MakeRow("Health", 20, 10, 1, 3), MakeRow("Def", 2, 10, 5, 3)});
    SetGold(1000);
    UIEnhanceGold& page = BuildPage();
    ASSERT_EQ(page.price, Framework::Decimal(100));
    page.m_upgradeBtn->OnButtonClicked();
    Frames(240);  // the highlight run lasts well under four seconds
    EXPECT_EQ(Save().Currency_Gold.Value(), 900);
    EXPECT_EQ(Save().EnhanceGold.GetValueOrDefault("Health"), 1);  // the only candidate
    EXPECT_EQ(CountOf("EnhanceGold"), 1);
    EXPECT_EQ(CountOf("UpdateRedDot", "Enhance.Gold"), 1);
    EXPECT_EQ(page.price, Framework::Decimal(110));

    Game::PlayerData sheet;
    // The base is read before the enhancements are applied, so the check does not depend on the
    // sheet's default. One level of a row worth 20 adds 20.
    const std::int64_t base = sheet.Health.Value();
    sheet.InitEnhanceGold(Save(), &Config());
    EXPECT_EQ(sheet.Health.Value(), base + 20);
}

TEST_F(EnhanceGoldTest, WithoutACandidateNoGoldIsTaken) {
    // The only row waits for a total level of 5, which no purchase can reach.
    UseRows({MakeRow("Health", 20, 10, 5, 3)});
    SetGold(1000);
    UIEnhanceGold& page = BuildPage();
    EXPECT_FALSE(page.m_upgradeBtn->IsButtonAvailable());
    page.m_upgradeBtn->OnButtonClicked();
    Frames(10);
    EXPECT_EQ(Save().Currency_Gold.Value(), 1000);
    EXPECT_EQ(Save().EnhanceGold.Count(), 0);

    // A purchase that finds no candidate after it was paid gives the gold back.
    page.price = Framework::Decimal(100);
    // This stands in for the button's payment, since the unavailable button takes none. The
    // handler runs after payment: it finds no candidate and returns the page's price, so 900
    // becomes 1000 again and no enhancement event is sent.
    Save().Currency_Gold.Add(-100, "EnhanceGold");
    page.onClickUpgrade();
    Frames(2);
    EXPECT_EQ(Save().Currency_Gold.Value(), 1000);
    EXPECT_EQ(CountOf("EnhanceGold"), 0);
}

TEST_F(EnhanceGoldTest, LobbyAbilitiesGrantTheirRewards) {
    UseRows({MakeRow("TalentPoint", 1, 5, 1, 3), MakeRow("OfflineLimit", 2.9f, 5, 1, 3),
             MakeRow("OfflineIncome", 5, 5, 1, 3)});
    const std::int32_t idle = Save().MaxIdleSeconds.Value();
    UIEnhanceGold::GiveReward("TalentPoint");
    UIEnhanceGold::GiveReward("OfflineLimit");
    UIEnhanceGold::GiveReward("OfflineIncome");
    // Health has no row here and belongs to the run's sheet, so this call must leave the lobby
    // values checked below as the other three set them.
    UIEnhanceGold::GiveReward("Health");
    EXPECT_EQ(Save().TalentPoint.Value(), 1);
    EXPECT_EQ(CountOf("UpdateRedDot", "Enhance"), 1);
    // The 2.9 is cut to 2 and then gives 2 × 60 = 120 seconds; cutting after the multiplication
    // would give about 174. The income row's 5 is a percentage and is stored as 0.05.
    EXPECT_EQ(Save().MaxIdleSeconds.Value(), idle + 120);  // truncated before the minutes
    EXPECT_EQ(Save().IdleGoldBonusPerc.Value(), Framework::Decimal::FromDouble(0.05));
}

TEST_F(EnhanceGoldTest, ClosingTheResultUnlocksTalentAndFlagOnce) {
    UseRows({MakeRow("Health", 20, 50, 1, 3)});
    // Twenty levels and one talent point satisfy the conditions of both systems, so a single close
    // has to announce two unlocks.
    Save().EnhanceGold.Set("Health", 20);
    Save().TalentPoint = 1;
    Engine::SceneObject& object = World().CreateObject("Result");
    auto& panel = object.AddComponent<Lobby::EnhanceGoldPanel>();
    panel.OpenPanel();
    Frames(5);
    panel.ClosePanel();
    Frames(10);
    ASSERT_EQ(CountOf("UnlockSys"), 2);
    // The count asserted above makes sure there is an event to index. The flag is the last one
    // announced, so the talent unlock comes before it.
    EXPECT_EQ(std::any_cast<Lobby::UnlockSys>(events[events.size() - 1].args[0]),
              Lobby::UnlockSys::Flag);
    // With both systems marked as unlocked in the save, the same open and close must add no event.
    // The count is cumulative and therefore stays at 2.
    Save().SystemLock.Set("Flag", 1);
    Save().SystemLock.Set("Talent", 1);
    panel.OpenPanel();
    Frames(5);
    panel.ClosePanel();
    Frames(10);
    EXPECT_EQ(CountOf("UnlockSys"), 2);
}

}  // namespace
}  // namespace Quarn::Testing
