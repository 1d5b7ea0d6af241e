// The VIP card panel as the lobby opens it: daily gifts once a day, the month card's state and
// whole days left, bought and lifetime cards, and collecting every gift at once.
#include <gtest/gtest.h>

#include <string>

#include "framework/buybuttons/UIBuyButton.h"
#include "framework/items/UIItem.h"
#include "lobby/shop/UIVipCard.h"
#include "lobby/shop/VipCardItem.h"
#include "tests/lobby/shop/ShopSceneFixture.h"

namespace Quarn::Testing {
namespace {

// Opens the card panel from the lobby and follows each card from its saved state to its texts, its
// button and the gifts it pays. A card's button changes its role with that state: it sells the
// card, hands out the day's gift, or offers an extension once the gift is taken. The button that
// collects everything depends on the same daily state, so taking a gift on a card also affects it.
// Tests that need an owned card write it to the save in EnterShop's callback, before the panel
// opens.
class VipCardsTest : public ShopSceneFixture {
protected:
    Lobby::UIVipCard& OpenCards() {
        Press("VipCardButton");
        driver->RunFrames(30);
        auto* panel = Find<Lobby::UIVipCard>();
        EXPECT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsOpen());
        return *panel;
    }
    // The cards' scene objects carry the card keys as names, so the key is enough to find one.
    Lobby::VipCardItem& Card(const std::string& key) {
        return *Object(key)->GetComponent<Lobby::VipCardItem>();
    }
    static std::string ButtonText(Lobby::VipCardItem& card) {
        return card.m_uiBuyButton->nbText->GetText();
    }
    // Card expiries are saved in whole seconds, so the tests add spans such as 10 * 3600 for ten
    // hours.
    std::int64_t Stamp(const DateTime& time) { return time.ToUnixSeconds(); }
};

TEST_F(VipCardsTest, TheFreeCardsGiftIsTakenOnceADay) {
    EnterShop();
    Lobby::UIVipCard& panel = OpenCards();
    Lobby::VipCardItem& free = Card("Card_Free");
    EXPECT_EQ(free.m_cardStatus->GetText(), "Inactive");
    EXPECT_EQ(ButtonText(free), "Get");
    for (const auto& view : free.m_getImmediatelyItem) {
        EXPECT_FALSE(view->GetSceneObject().ActiveSelf()) << "a free card gives nothing at once";
    }
    // Stops the test before the first element is read from an empty list.
    ASSERT_FALSE(free.m_dailyGiftItem.empty());
    EXPECT_TRUE(free.m_dailyGiftItem[0]->GetSceneObject().ActiveSelf());
    const std::int64_t gold = Save().Currency_Gold.Value();
    Buy(*free.m_uiBuyButton);
    Buy(*free.m_uiBuyButton);
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 1000) << "once";
    EXPECT_EQ(ButtonText(free), "Received");
    EXPECT_FALSE(free.m_uiBuyButton->IsButtonAvailable());
    EXPECT_GE(Count("UpdateVIPCard"), 1);
    // No other card is owned, so once the free card's gift is taken there is nothing left to
    // collect.
    EXPECT_FALSE(panel.m_getAllBtn->IsButtonAvailable()) << "nothing else due";

    At(Utc(2026, 12, 24, 0, 1));
    EXPECT_EQ(ButtonText(free), "Get");
    EXPECT_TRUE(panel.m_getAllBtn->IsButtonAvailable());
}

TEST_F(VipCardsTest, ABoughtMonthCardShowsItsWholeDaysLeftAndPaysItsGift) {
    EnterShop();
    OpenCards();
    Lobby::VipCardItem& month = Card("Card_Month");
    EXPECT_EQ(month.m_cardStatus->GetText(), "Inactive");
    EXPECT_FALSE(month.m_timeRemainObj->ActiveSelf());
    Buy(*month.m_uiBuyButton);
    // Buying leaves Card_Month itself at 0: the month card is held through its expiry time, not
    // through a count.
    EXPECT_EQ(Save().Card_Month.Value(), 0);
    // The 30 days run from the start of the purchase day and not from the moment of buying, so the
    // expiry falls on midnight, 22 January 2027.
    EXPECT_EQ(Save().Card_Month_Timestamp.Value(), Stamp(Utc(2026, 12, 23, 0)) + 30 * 86400);
    EXPECT_EQ(month.m_cardStatus->GetText(), "Active");
    ASSERT_TRUE(month.m_timeRemainObj->ActiveSelf());
    // 29 days and 14 hours left: 29 whole days, as the player counts them.
    EXPECT_EQ(month.m_timeRemainTxt->GetText(), "29 days left");
    EXPECT_EQ(ButtonText(month), "Get");
    const std::int64_t gems = Save().Currency_Gem.Value();
    Buy(*month.m_uiBuyButton);
    EXPECT_EQ(Save().Currency_Gem.Value(), gems + 100);
    EXPECT_EQ(month.m_uiBuyButton->buyButtonSetting->buttonDescText, "Extend")
        << "after today's gift the button extends the card";
}

TEST_F(VipCardsTest, AMonthCardWithHoursLeftIsActiveWithoutDaysAndAnExpiredOneOffersItself) {
    EnterShop([this](Common::GameSave& save) {
        // Ten hours make zero whole days, so the days label is hidden although the card is active
        // and its gift is still due.
        save.Card_Month_Timestamp.SetValue(Stamp(now) + 10 * 3600);
    });
    OpenCards();
    Lobby::VipCardItem& month = Card("Card_Month");
    EXPECT_EQ(month.m_cardStatus->GetText(), "Active");
    EXPECT_FALSE(month.m_timeRemainObj->ActiveSelf());
    EXPECT_TRUE(month.CanTakeDailyItem());

    At(Utc(2026, 12, 24, 0, 1));
    At(Utc(2026, 12, 24, 21));  // past the expiry
    // The second move of the clock crosses no midnight, so the cards are told to refresh through
    // the event.
    Send("UpdateVIPCard");
    EXPECT_EQ(month.m_cardStatus->GetText(), "Inactive");
    EXPECT_FALSE(month.CanTakeDailyItem());
    EXPECT_EQ(month.m_uiBuyButton->buyButtonSetting->buttonDescText, "") << "no description";
    EXPECT_TRUE(month.m_uiBuyButton->IsButtonAvailable());
}

TEST_F(VipCardsTest, GetAllCollectsEveryDueGiftInOneDialogAndALifetimeCardIsThenPurchased) {
    EnterShop([this](Common::GameSave& save) {
        // Together with the free card this makes three gifts due at once.
        save.Card_Lifetime.Set(1, "Test");
        save.Card_Month_Timestamp.SetValue(Stamp(now) + 5 * 86400);
    });
    Lobby::UIVipCard& panel = OpenCards();
    ASSERT_TRUE(panel.m_getAllBtn->IsButtonAvailable());
    const std::int64_t gems = Save().Currency_Gem.Value();
    const std::int64_t gold = Save().Currency_Gold.Value();
    // Clicked directly, with the dialogs left open until they have been counted.
    panel.m_getAllBtn->Click();
    driver->RunFrames(10);
    std::vector<Dialog::UIDialog*> dialogs = OpenDialogs();
    ASSERT_EQ(dialogs.size(), 1u) << "one dialog for every gift";
    EXPECT_EQ(Save().Currency_Gold.Value(), gold + 1000);
    // 100 from the month card and 150 from the lifetime card; the 1000 gold is the free card's
    // gift.
    EXPECT_EQ(Save().Currency_Gem.Value(), gems + 100 + 150);
    CloseDialogs();
    EXPECT_FALSE(panel.m_getAllBtn->IsButtonAvailable());
    Lobby::VipCardItem& lifetime = Card("Card_Lifetime");
    EXPECT_EQ(lifetime.m_cardStatus->GetText(), "Active");
    EXPECT_EQ(ButtonText(lifetime), "Purchased");
    EXPECT_FALSE(lifetime.m_uiBuyButton->IsButtonAvailable());
    // The expiry is exactly five days after now, so this relies on the clock standing still: one
    // second later only four whole days would remain.
    EXPECT_EQ(Card("Card_Month").m_timeRemainTxt->GetText(), "5 days left");
    // Calls the handler past the unavailable button, so the handler itself must find that no gift
    // is due.
    panel.OnClickGetAll();
    driver->RunFrames(5);
    EXPECT_EQ(Save().Currency_Gem.Value(), gems + 250) << "nothing twice";
}

}  // namespace
}  // namespace Quarn::Testing
