// The black market as the lobby opens it: item offers within their daily limit at the day's
// discount in whole prices, the day's scrolls kept through a restart and redrawn the next
// day, advertisement offers with their badge, and cells the catalogue cannot fill hidden.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "economy/store/StoreManager.h"
#include "engine/core/LogCapture.h"
#include "framework/tables/TableSource.h"
#include "lobby/reddot/RedDotUI.h"
#include "lobby/shop/BlackMarketBlock.h"
#include "lobby/shop/UIBlackMarket.h"
#include "lobby/shop/UIStoreItem.h"
#include "scrolls/ScrollData.h"
#include "tests/lobby/shop/ShopSceneFixture.h"

namespace Quarn::Testing {
namespace {

// Drives the market page and the scroll store through the shop fixture and checks the result
// twice, in the save and on the cells. Each test starts with EnterShop, whose callback seeds the
// save or replaces the shop table before the lobby scene loads, and then opens a page by its
// button. The strings below are the cells' save keys, which also index the day's discounts and
// purchase counters, so one key ties a cell to its saved state. Buy carries a purchase through to
// the closed reward dialog, and At moves the fake clock to bring on the next day.
constexpr const char* kStones = "General_Currency_ScrollStone_Currency_Gem_300";
constexpr const char* kTicket = "General_Currency_ScrollTicket_Normal_Currency_Gem_150";
constexpr const char* kAdGold = "General_Currency_Gold_AD_0";

class BlackMarketTest : public ShopSceneFixture {
protected:
    void OpenMarket(const char* button = "BlackMarketButton") {
        Press(button);
        driver->RunFrames(30);
    }
    /// The cells of the shown page, in order (hidden ones too).
    std::vector<Lobby::UIStoreItem*> Cells(const char* page) {
        Engine::SceneObject* root = Object(page);
        EXPECT_NE(root, nullptr) << page;
        // The argument true includes inactive cells, so an index is a cell's place on the page
        // whether or not it is shown.
        return root != nullptr ? root->GetComponentsInChildren<Lobby::UIStoreItem>(true)
                               : std::vector<Lobby::UIStoreItem*>{};
    }
    // Searches the general page only and matches hidden cells too. A missing key records a failure
    // and returns null.
    Lobby::UIStoreItem* Cell(const std::string& key) {
        for (Lobby::UIStoreItem* cell : Cells("GeneralPage")) {
            if (cell->SaveKey() == key) {
                return cell;
            }
        }
        ADD_FAILURE() << "no cell " << key;
        return nullptr;
    }
    static std::string Limit(Lobby::UIStoreItem& cell) { return cell.m_limitPurchase->GetText(); }
};

TEST_F(BlackMarketTest, AnItemOfferPaysWithinItsDailyLimitAndIsFullAgainTheNextDay) {
    EnterShop([](Common::GameSave& save) {
        save.Currency_Gem.Set(1000, "Test");
        // Fixes the discount before the market opens. Left to the draw, it could be 20 %, and a
        // purchase would cost 240 instead of 300.
        save.Store_TodayDiscount.Set(kStones, 0.0f);
    });
    OpenMarket();
    auto* market = Find<Lobby::UIBlackMarket>();
    ASSERT_NE(market, nullptr);
    EXPECT_TRUE(market->IsOpen());
    EXPECT_TRUE(Object("GeneralPage")->ActiveSelf());
    Lobby::UIStoreItem* cell = Cell(kStones);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Limit(*cell), "Left today: 3/3");

    Buy(*cell->m_buyButton);
    Buy(*cell->m_buyButton);
    EXPECT_EQ(Save().Currency_Gem.Value(), 400) << "300 a purchase, paid once each";
    EXPECT_EQ(Save().Currency_ScrollStone.Value(), 100) << "granted once each";
    EXPECT_EQ(Limit(*cell), "Left today: 1/3");
    EXPECT_FALSE(cell->m_SoldOutObj->ActiveSelf());

    // The third of three purchases takes 400 gems down to 100, and the sold-out mark then replaces
    // the buy button.
    Buy(*cell->m_buyButton);
    EXPECT_EQ(Save().Currency_Gem.Value(), 100);
    EXPECT_TRUE(cell->m_SoldOutObj->ActiveSelf());
    EXPECT_FALSE(cell->m_buyButton->GetSceneObject().ActiveSelf());

    // The market stays open across midnight, so this also checks that the roll-over refreshes
    // cells already on screen.
    At(Utc(2026, 12, 24, 0, 1));
    EXPECT_EQ(Save().DailyLimitPurchaseTimes.GetValueOrDefault(kStones, 0), 0);
    EXPECT_EQ(Limit(*Cell(kStones)), "Left today: 3/3");
    EXPECT_TRUE(Cell(kStones)->m_buyButton->GetSceneObject().ActiveSelf());
}

TEST_F(BlackMarketTest, TwoOpenConfirmationsForTheLastPurchaseOfTheDayPayAndGrantOnce) {
    EnterShop([](Common::GameSave& save) {
        save.Currency_Gem.Set(1000, "Test");
        save.Store_TodayDiscount.Set(kStones, 0.0f);
        // Two of the three daily purchases are already used, which leaves exactly one for the two
        // dialogs to compete for.
        save.DailyLimitPurchaseTimes.Set(kStones, 2);
    });
    OpenMarket();
    Lobby::UIStoreItem* cell = Cell(kStones);
    ASSERT_NE(cell, nullptr);
    // Clicked directly because Buy would confirm and close the first dialog before the second
    // could open.
    cell->m_buyButton->Click();
    driver->RunFrames(3);
    cell->m_buyButton->Click();
    driver->RunFrames(3);
    std::vector<Dialog::UIDialog*> confirmations = OpenDialogs();
    ASSERT_EQ(confirmations.size(), 2u);
    for (Dialog::UIDialog* dialog : confirmations) {
        dialog->buyButtons[1]->Click();
        driver->RunFrames(2);
    }
    driver->RunFrames(30);
    CloseDialogs();
    EXPECT_EQ(Save().Currency_ScrollStone.Value(), 50) << "the day's last purchase, once";
    // 1000 less one payment of 300 is 700; keeping the second payment as well would leave 400.
    EXPECT_EQ(Save().Currency_Gem.Value(), 700) << "the refused second payment came back";
    EXPECT_EQ(Save().DailyLimitPurchaseTimes.GetValueOrDefault(kStones, 0), 3);
    EXPECT_EQ(Toasts().back(), "No more tries today.");
}

TEST_F(BlackMarketTest, DiscountsShowAsPercentAndPricesAreWholeAmounts) {
    EnterShop([](Common::GameSave& save) {
        save.Store_TodayDiscount.Set(kStones, 0.2f);
        // As a float, 0.15 is slightly more than 0.15, so an exact product would fall just under
        // 127.5 and round to 127. The price of 128 expected below needs the discount to count as a
        // full 15 %.
        save.Store_TodayDiscount.Set(kTicket, 0.15f);
    });
    OpenMarket();
    Lobby::UIStoreItem* stones = Cell(kStones);
    ASSERT_NE(stones, nullptr);
    EXPECT_TRUE(stones->m_discountObj->ActiveSelf());
    EXPECT_EQ(stones->m_discountPerc->GetText(), "20%");
    EXPECT_EQ(stones->m_buyButton->buyButtonSetting->currencyPrice, Framework::Decimal(240));
    Lobby::UIStoreItem* ticket = Cell(kTicket);
    ASSERT_NE(ticket, nullptr);
    // 85 % of 150 is 127.5: the player pays a whole 128, never a fraction of a gem.
    EXPECT_EQ(ticket->m_buyButton->buyButtonSetting->currencyPrice, Framework::Decimal(128));

    struct Case {
        std::int32_t price;
        float discount;
        std::int64_t whole;
    };
    // The rows pin rounding to the nearest whole: 333 at 15 % off is 283.05 and gives 283, and 99
    // at 10 % off is 89.1 and gives 89, so a fraction does not simply push the price up.
    for (const Case& c : {Case{300, 0.0f, 300}, Case{300, 0.5f, 150}, Case{333, 0.15f, 283},
                          Case{8000, 0.25f, 6000}, Case{99, 0.1f, 89}}) {
        EXPECT_EQ(Lobby::UIStoreItem::DiscountedPrice(c.price, c.discount),
                  Framework::Decimal(c.whole))
            << c.price << " at " << c.discount;
    }
}

TEST_F(BlackMarketTest, TheDrawnDiscountIsACandidateAndStaysForTheDay) {
    EnterShop();
    OpenMarket();
    // The default of -1 is not a candidate, so a discount that was never stored fails the next
    // check instead of passing as 0.
    const float drawn = Save().Store_TodayDiscount.GetValueOrDefault(kStones, -1.0f);
    EXPECT_TRUE(drawn == 0.0f || drawn == 0.2f || drawn == 0.5f) << drawn;
    Press("Close");
    driver->RunFrames(30);
    OpenMarket();
    EXPECT_EQ(Save().Store_TodayDiscount.GetValueOrDefault(kStones, -1.0f), drawn);
    EXPECT_EQ(Cell(kStones)->m_discountObj->ActiveSelf(), drawn > 0.0f);
}

TEST_F(BlackMarketTest, TheDaysScrollsStayThroughARestartAndAreDrawnAfreshTheNextDay) {
    EnterShop([](Common::GameSave& save) { save.Currency_Gem.Set(1000, "Test"); });
    OpenMarket("ScrollStoreButton");
    EXPECT_TRUE(Object("ScrollPage")->ActiveSelf()) << "the scroll store opens its own page";
    // Collects the scroll names of visible cells in page order, so comparing two results checks
    // both the choice and the order.
    auto names = [this] {
        std::vector<std::string> shown;
        for (Lobby::UIStoreItem* cell : Cells("ScrollPage")) {
            if (cell->GetSceneObject().ActiveSelf() && cell->Scroll() != nullptr) {
                shown.push_back(cell->Scroll()->Name);
            }
        }
        return shown;
    };
    const std::vector<std::string> first = names();
    // Fatal on a wrong count, because the iterators taken next need at least six names.
    ASSERT_EQ(first.size(), 8u) << "3 normal, 3 epic, 1 legendary, 1 rare";
    EXPECT_EQ(std::set<std::string>(first.begin() + 3, first.begin() + 6).size(), 3u)
        << "three different epic scrolls";
    for (std::size_t i = 3; i < 6; ++i) {
        const auto* scroll = Cells("ScrollPage")[i]->Scroll();
        EXPECT_EQ(scroll->GetScrollType(), Game::ScrollType::Epic);
    }

    // Each scroll has its own counter: buying one leaves its neighbours purchasable.
    Lobby::UIStoreItem* epic = Cells("ScrollPage")[3];
    // Copied as a string because the key is needed again after the lobby has been rebuilt, when
    // this cell must no longer be used.
    const std::string epicKey = epic->SaveKey();
    Buy(*epic->m_buyButton);
    EXPECT_EQ(Save().Currency_Gem.Value(), 800);
    EXPECT_EQ(Save().DailyLimitPurchaseTimes.GetValueOrDefault(epic->SaveKey(), 0), 1);
    EXPECT_TRUE(epic->m_SoldOutObj->ActiveSelf());
    EXPECT_FALSE(Cells("ScrollPage")[4]->m_SoldOutObj->ActiveSelf());
    EXPECT_GE(Count("ScrollBook_RefreshList"), 1);

    // Loading the scene again stands for the restart: the cells are rebuilt while the save carries
    // on.
    World().GetSceneManager().LoadScene("Lobby");
    ASSERT_TRUE(RunUntilScene("Lobby"));
    driver->RunFrames(3);
    OpenMarket("ScrollStoreButton");
    EXPECT_EQ(names(), first) << "the same scrolls after the lobby is made again";

    // An equal key count the next day shows that the old draws were replaced, not added to. The
    // names are not compared, since a new draw may repeat some.
    const std::size_t stored = Save().Store_TodayRandomProduct.keyList.size();
    At(Utc(2026, 12, 24, 0, 1));
    EXPECT_EQ(names().size(), 8u);
    EXPECT_EQ(Save().Store_TodayRandomProduct.keyList.size(), stored) << "drawn afresh";
    EXPECT_EQ(Save().DailyLimitPurchaseTimes.GetValueOrDefault(epicKey, 0), 0);
}

TEST_F(BlackMarketTest, AnAdvertisementOfferCarriesItsBadgeAndPaysOnlyWithinItsLimit) {
    EnterShop();
    OpenMarket();
    Lobby::UIStoreItem* ad = Cell(kAdGold);
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->m_reddot->Key(), std::string("BlackMarket.General.") + kAdGold);
    EXPECT_EQ(ad->m_buyButton->buyButtonSetting->currencyName, "AD");
    const std::int64_t gold = Save().Currency_Gold.Value();
    Buy(*ad->m_buyButton);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 5000);
    bool badge = false;
    for (const auto& entry : bus.entries) {
        // The name is tested before the cast, as any_cast throws when an event's first argument is
        // not a string.
        badge = badge ||
                (entry.name == "UpdateRedDot" && std::any_cast<std::string>(entry.args[0]) ==
                                                     std::string("BlackMarket.General.") + kAdGold);
    }
    EXPECT_TRUE(badge);

    // Rewards arriving after the limit is used up (a second advertisement finishing late)
    // grant nothing.
    for (int i = 0; i < 3; ++i) {
        // Calls the reward callback directly, past the button's availability check. Buy used one
        // of two tries, so the first pass grants the second 5000 and the other two are refused.
        ad->m_buyButton->onClickCallback();
        driver->RunFrames(2);
    }
    CloseDialogs();
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 2 * 5000);
    EXPECT_EQ(Save().DailyLimitPurchaseTimes.GetValueOrDefault(kAdGold, 0), 2);
    EXPECT_EQ(Toasts().back(), "No more tries today.");
}

TEST_F(BlackMarketTest, CellsTheCatalogueCannotFillAreHiddenNotLeftWithAnEarlierOffer) {
    EnterShop([](Common::GameSave&) {
        nlohmann::ordered_json shop = nlohmann::ordered_json::parse(R"({
          "markets": [
            {"m_blackMarketName": "General", "m_blackMarketData": [
              {"IsScroll": true, "ScrollAmount": 400, "ScrollType": "Legendary", "ItemAmount": 1,
               "CurrencyName": "Currency_Gem", "Price": 10, "limitPurchaseTimes": 1}]},
            {"m_blackMarketName": "ScrollStore", "m_blackMarketData": []}]})");
        Game::TableSource source("test shop");
        // Replaces the shop before the lobby loads, so the cells are filled from this single offer
        // of 400 legendary scrolls.
        Store::StoreManager::Instance()->LoadShop(shop, source);
    });
    OpenMarket();
    const auto cells = Cells("GeneralPage");
    ASSERT_EQ(cells.size(), 400u);
    std::set<const Game::ScrollData*> shown;
    int hidden = 0;
    for (Lobby::UIStoreItem* cell : cells) {
        if (cell->GetSceneObject().ActiveSelf()) {
            shown.insert(cell->Scroll());
        } else {
            ++hidden;
        }
    }
    EXPECT_GT(hidden, 0) << "the catalogue holds fewer legendary scrolls than cells";
    // The set drops repeats, so a scroll shown twice makes the sum fall short: 12 visible cells
    // with one repeat give 11 + 388 = 399.
    EXPECT_EQ(static_cast<int>(shown.size()) + hidden, 400) << "every shown scroll once";
}

}  // namespace
}  // namespace Quarn::Testing
