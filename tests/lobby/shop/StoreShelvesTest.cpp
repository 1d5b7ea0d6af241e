// The store page's gem offers and packs as the lobby builds them: first-purchase bonuses,
// the advertisement gem offer's daily count, packs within their day, week or month, the free
// pack's badge, the pack button and the sale-pack panel.
#include <gtest/gtest.h>

#include <string>

#include "economy/store/StoreManager.h"
#include "lobby/shop/PackButton.h"
#include "lobby/shop/SalePackPanel.h"
#include "lobby/shop/UIPackItem.h"
#include "lobby/shop/UIPackRoot.h"
#include "lobby/shop/UIStoreGem.h"
#include "lobby/shop/UIStoreGemList.h"
#include "tests/lobby/shop/ShopSceneFixture.h"

namespace Quarn::Testing {
namespace {

// Exercises the store page from the lobby: gem offers, packs, the pack button and the sale panel
// it opens. Purchases go through the same buttons a player presses, and the results are read from
// the save as well as from the texts and visibility of the rows. Scene reloads show which state
// survives in the save, while moves of the clock show that rows already on screen refresh
// themselves when a period ends. The clock, configuration or save has to be prepared before the
// lobby is built or reloaded.
class StoreShelvesTest : public ShopSceneFixture {
protected:
    void ShowStore() {
        Press("StoreButton");
        driver->RunFrames(30);
    }
    // Rows are scene objects named by position: Gem0 is the advertisement offer, Gem1 the 100 gems
    // and Gem5 the 6,500.
    Store::UIStoreGem& Gem(int index) {
        return *Object("Gem" + std::to_string(index))->GetComponent<Store::UIStoreGem>();
    }
    static std::string ButtonText(BuyButton::UIBuyButton& button) {
        return button.nbText->GetText();
    }
};

TEST_F(StoreShelvesTest, GemOffersShowTheirBonusUntilTheFirstPurchase) {
    EnterShop();
    ShowStore();
    EXPECT_TRUE(Object("GemList")->ActiveSelf());
    EXPECT_FALSE(Object("AdList")->ActiveSelf());
    Store::UIStoreGem& hundred = Gem(1);
    EXPECT_EQ(hundred.gemName->GetText(), "Handful of Gems");
    EXPECT_EQ(hundred.gemAmount->GetText(), "100");
    EXPECT_TRUE(hundred.firstPurchaseObj->ActiveSelf());
    EXPECT_EQ(hundred.firstPurchaseText->GetText(), "First purchase +100");
    EXPECT_EQ(Gem(5).gemAmount->GetText(), "6,500");

    Buy(*hundred.buyButton);
    // 100 gems plus the bonus of 100; the second purchase below adds only 100, giving 300.
    EXPECT_EQ(Save().Currency_Gem.Value(), 200) << "the offer and its first-purchase bonus";
    EXPECT_FALSE(hundred.firstPurchaseObj->ActiveSelf()) << "gone at once";
    Buy(*hundred.buyButton);
    EXPECT_EQ(Save().Currency_Gem.Value(), 300);

    // The reload rebuilds the rows, so a bonus that stays hidden must come from the save and not
    // from the old row. The row is looked up again afterwards, as the earlier reference belongs to
    // the scene before the reload.
    World().GetSceneManager().LoadScene("Lobby");
    ASSERT_TRUE(RunUntilScene("Lobby"));
    driver->RunFrames(3);
    ShowStore();
    EXPECT_FALSE(Gem(1).firstPurchaseObj->ActiveSelf()) << "and stays gone";
}

TEST_F(StoreShelvesTest, TheRemoteSwitchesAndProgressDecideWhatTheStoreOffers) {
    EnterShop([this](Common::GameSave& save) {
        // A score of 4 is one short of the 5 that delay_enable_iap asks for.
        save.StageBestScore.Set("Normal", 4);
        LoadConfig(R"({"delay_enable_iap": 5, "hide_iap": ["gems_550", "pack_daily"],
                       "ad_enable": false})");
    });
    ShowStore();
    EXPECT_FALSE(Object("GemList")->ActiveSelf()) << "too early in the game";
    EXPECT_TRUE(Object("AdList")->ActiveSelf());
    EXPECT_FALSE(Gem(2).GetSceneObject().ActiveSelf()) << "listed in hide_iap";
    EXPECT_FALSE(Gem(0).GetSceneObject().ActiveSelf()) << "no advertisements";
    // The control case: neither hidden by name nor paid by advertisement, so the two rules above
    // must leave it alone.
    EXPECT_TRUE(Gem(1).GetSceneObject().ActiveSelf());
    EXPECT_FALSE(Pack("pack_daily")->GetSceneObject().ActiveSelf());

    // Reaching exactly 5 is enough, so the limit is inclusive. The scene is loaded again to have
    // the store decide anew.
    Save().StageBestScore.Set("Normal", 5);
    World().GetSceneManager().LoadScene("Lobby");
    ASSERT_TRUE(RunUntilScene("Lobby"));
    driver->RunFrames(3);
    ShowStore();
    EXPECT_TRUE(Object("GemList")->ActiveSelf()) << "shown once the progress reaches it";
    EXPECT_FALSE(Object("AdList")->ActiveSelf());

    LoadConfig(R"({"switch_off": ["iap"]})");
    World().GetSceneManager().LoadScene("Lobby");
    ASSERT_TRUE(RunUntilScene("Lobby"));
    driver->RunFrames(3);
    // The progress is still 5, so only the switch can hide the list. ActiveSelf reads the object's
    // own flag, which is why the store page need not be opened first.
    EXPECT_FALSE(Object("GemList")->ActiveSelf()) << "switched off whatever the progress";
}

TEST_F(StoreShelvesTest, TheAdvertisementGemOfferCountsItsDayAndIsFullAgainTheNextDay) {
    EnterShop();
    ShowStore();
    Store::UIStoreGem& free = Gem(0);
    EXPECT_EQ(free.buyButton->buyButtonSetting->currencyName, "AD");
    EXPECT_EQ(free.gemName->GetText(), "Free Gems");
    Buy(*free.buyButton);
    EXPECT_EQ(Save().Currency_Gem.Value(), 20);
    // This text counts what is left, (2/3) after one purchase, whereas a pack's title counts what
    // was bought.
    EXPECT_EQ(free.buyButton->pbText->GetText(), "(2/3)");
    EXPECT_TRUE(free.buyButton->IsButtonAvailable());
    Buy(*free.buyButton);
    Buy(*free.buyButton);
    EXPECT_EQ(free.buyButton->pbText->GetText(), "(0/3)");
    EXPECT_FALSE(free.buyButton->IsButtonAvailable());
    Buy(*free.buyButton);
    // Three rewards of 20 gems; the fourth press adds nothing.
    EXPECT_EQ(Save().Currency_Gem.Value(), 60) << "three a day";
    EXPECT_EQ(Toasts().back(), "No more tries today.");

    // A reward arriving after the day's limit grants nothing.
    free.buyButton->onClickCallback();
    driver->RunFrames(3);
    EXPECT_EQ(Save().Currency_Gem.Value(), 60);

    At(Utc(2026, 12, 24, 0, 1));
    EXPECT_EQ(free.buyButton->pbText->GetText(), "(3/3)");
    EXPECT_TRUE(free.buyButton->IsButtonAvailable());
}

TEST_F(StoreShelvesTest, ADailyPackSellsOnceADayAndTheFreeOneCarriesABadge) {
    EnterShop();
    ShowStore();
    Lobby::UIPackItem* free = Pack("pack_daily_free");
    ASSERT_NE(free, nullptr);
    // The title counts purchases made, so it goes from (0/1) to (1/1) and returns to (0/1) the
    // next day.
    EXPECT_EQ(free->m_packTitle->GetText(), "Daily Gift (0/1)");
    EXPECT_TRUE(free->m_redDot->ActiveSelf());
    EXPECT_EQ(free->m_valueRatio->GetText(), "1X");
    EXPECT_EQ(free->m_uiItemRoot->Children().size(), 2u);
    const std::int64_t gold = Save().Currency_Gold.Value();
    Buy(*free->m_uiBuyButton);
    // The second press comes after the limit is reached, so gold may grow by 1000 only, not 2000.
    Buy(*free->m_uiBuyButton);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 1000) << "once";
    EXPECT_EQ(free->m_packTitle->GetText(), "Daily Gift (1/1)");
    EXPECT_FALSE(free->m_redDot->ActiveSelf());
    EXPECT_FALSE(free->m_uiBuyButton->IsButtonAvailable());
    EXPECT_EQ(ButtonText(*free->m_uiBuyButton), "Purchased");
    // The badge on the row and the lobby's badge are separate: the first is checked by its object,
    // the second by the event that asks for its update.
    bool badge = false;
    for (const auto& entry : bus.entries) {
        badge = badge || (entry.name == "UpdateRedDot" &&
                          std::any_cast<std::string>(entry.args[0]) == "Store.FreePack");
    }
    EXPECT_TRUE(badge);
    EXPECT_FALSE(TextOf("Packs_Daily").empty());

    At(Utc(2026, 12, 24, 0, 1));
    EXPECT_EQ(free->m_packTitle->GetText(), "Daily Gift (0/1)");
    EXPECT_TRUE(free->m_uiBuyButton->IsButtonAvailable());
}

TEST_F(StoreShelvesTest, AWeeklyPackReturnsOnMondayAndAMonthlyOneOnTheFirst) {
    // Set before EnterShop so that the lobby starts on this day. The next midnight ends the week
    // but not the month, which tells the two periods apart.
    now = Utc(2026, 12, 27, 12);  // a Sunday
    EnterShop();
    ShowStore();
    Lobby::UIPackItem* weekly = Pack("pack_weekly_free");
    Lobby::UIPackItem* monthly = Pack("pack_monthly_free");
    ASSERT_NE(weekly, nullptr);
    ASSERT_NE(monthly, nullptr);
    Buy(*weekly->m_uiBuyButton);
    Buy(*monthly->m_uiBuyButton);
    EXPECT_FALSE(weekly->m_uiBuyButton->IsButtonAvailable());
    EXPECT_FALSE(monthly->m_uiBuyButton->IsButtonAvailable());

    At(Utc(2026, 12, 28, 0, 1));  // Monday
    EXPECT_TRUE(weekly->m_uiBuyButton->IsButtonAvailable());
    EXPECT_FALSE(monthly->m_uiBuyButton->IsButtonAvailable()) << "still December";
    // The first of January ends the month in the middle of a week, so here the monthly pack
    // returns for its own reason.
    At(Utc(2027, 1, 1, 0, 1));
    EXPECT_TRUE(monthly->m_uiBuyButton->IsButtonAvailable());
}

TEST_F(StoreShelvesTest, ThePackButtonAdvertisesTheFirstPackLeftAndOpensItsSalePanel) {
    // One recorded purchase uses up the starter pack, which leaves the daily pack as the first one
    // to advertise.
    EnterShop([](Common::GameSave& save) { save.ProductPurchaseTimes.Set("pack_starter", 1); });
    auto* button = Find<PackButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->m_currentIAPConfig, nullptr);
    EXPECT_EQ(button->m_currentIAPConfig->quarn_product_key, "pack_daily")
        << "the starter pack is sold out for ever";
    EXPECT_EQ(button->m_buttonTxt->GetText(), "Daily Pack");
    Press("PackButton");
    driver->RunFrames(30);
    EXPECT_EQ(Count("OpenSalePack"), 1);
    auto* panel = Find<Lobby::SalePackPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsOpen());
    // The panel's cell must sell the same pack the button advertised when it was pressed.
    Lobby::UIPackItem& cell = *panel->m_packItem;
    EXPECT_EQ(cell.m_packConfig->quarn_product_key, "pack_daily");
    const std::int64_t gems = Save().Currency_Gem.Value();
    Buy(*cell.m_uiBuyButton);
    EXPECT_EQ(Save().Currency_Gem.Value(), gems + 60);
    EXPECT_FALSE(cell.m_uiBuyButton->IsButtonAvailable());
    // The purchase was made in the panel, yet the lobby's button has to pick its next pack without
    // a scene reload.
    EXPECT_EQ(button->m_currentIAPConfig->quarn_product_key, "pack_weekly") << "moves on";
}

}  // namespace
}  // namespace Quarn::Testing
