// The stamina offers as the lobby opens them: the gem offer's rising prices (and its last
// price past a short list), the free and advertisement offers once per their daily limit,
// stamina above the maximum, and a new day restoring every row.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "economy/store/StaminaSaleConfig.h"
#include "economy/store/StoreManager.h"
#include "framework/tables/TableSource.h"
#include "lobby/shop/StaminaPanel.h"
#include "lobby/shop/UIStaminaItem.h"
#include "tests/lobby/shop/ShopSceneFixture.h"

namespace Quarn::Testing {
namespace {

// Drives the stamina panel the way a player does: enter the shop, open the panel through its lobby
// button, press a row's button, then compare the save, the row's texts and the button's state. A
// purchase moves the offer's daily count, and that count decides the next price, the text of what
// is left and whether the button is available. Changes to the save or the shop data go into
// EnterShop's callback, ahead of OpenOffers. The limits are also tried past the button, by calling
// the handlers directly.
class StaminaOffersTest : public ShopSceneFixture {
protected:
    Lobby::StaminaPanel& OpenOffers() {
        Press("AddStaminaButton");
        driver->RunFrames(30);
        auto* panel = Find<Lobby::StaminaPanel>();
        EXPECT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsOpen());
        return *panel;
    }
    static BuyButton::UIBuyButton& Button(const Engine::Ref<Lobby::UIStaminaItem>& row) {
        return *row->actionButton;
    }
    static std::string Remaining(const Engine::Ref<Lobby::UIStaminaItem>& row) {
        return row->remainingCountText->GetText();
    }
};

TEST_F(StaminaOffersTest, TheGemOfferCostsMoreEachTimeUntilTheDayIsUsedUp) {
    EnterShop([](Common::GameSave& save) { save.Currency_Gem.Set(1000, "Test"); });
    Lobby::StaminaPanel& panel = OpenOffers();
    const std::int64_t stamina = Save().CurrentStamina.Value();
    const std::int64_t prices[] = {50, 100, 200};
    std::int64_t gems = 1000;
    // The price is read before each purchase, because buying moves the row on to the next one.
    // Gems run 1000, 950, 850, 650.
    for (std::int64_t price : prices) {
        EXPECT_EQ(Button(panel.gemStaminaItem).buyButtonSetting->currencyPrice,
                  Framework::Decimal(price));
        Buy(Button(panel.gemStaminaItem));
        gems -= price;
        EXPECT_EQ(Save().Currency_Gem.Value(), gems);
    }
    // Each purchase grants 30, so three must add the full 90; a grant cut off at a maximum would
    // fall short of this sum.
    EXPECT_EQ(Save().CurrentStamina.Value(), stamina + 3 * 30) << "above the maximum";
    EXPECT_EQ(Remaining(panel.gemStaminaItem), "Left today: 0");
    EXPECT_FALSE(Button(panel.gemStaminaItem).IsButtonAvailable());
    // The spent button is pressed on purpose: gems must stay at 650, and the refusal reaches the
    // player as a toast.
    Buy(Button(panel.gemStaminaItem));
    EXPECT_EQ(Save().Currency_Gem.Value(), gems) << "nothing more today";
    EXPECT_EQ(Toasts().back(), "No more tries today.");

    // One minute into the next day. The panel is not reopened, so the row already on screen has to
    // restore its count and go back to the first price.
    At(Utc(2026, 12, 24, 0, 1));
    EXPECT_EQ(Remaining(panel.gemStaminaItem), "Left today: 3");
    EXPECT_EQ(Button(panel.gemStaminaItem).buyButtonSetting->currencyPrice, Framework::Decimal(50));
    EXPECT_TRUE(Button(panel.gemStaminaItem).IsButtonAvailable());
}

TEST_F(StaminaOffersTest, APriceListShorterThanTheDaysPurchasesKeepsItsLastPrice) {
    EnterShop([](Common::GameSave& save) {
        save.Currency_Gem.Set(1000, "Test");
        // Only the gem offer matters here: three purchases a day against a single price of 40. The
        // other two offers just fill their places.
        nlohmann::ordered_json shop = nlohmann::ordered_json::parse(R"({
          "markets": [],
          "staminaOffers": {
            "ad": {"key": "A", "itemName": "CurrentStamina", "itemAmount": 1,
                   "dailyPurchaseLimit": 1, "currencyType": "AD", "price": []},
            "gem": {"key": "G", "itemName": "CurrentStamina", "itemAmount": 10,
                    "dailyPurchaseLimit": 3, "currencyType": "Currency_Gem", "price": [40]},
            "free": {"key": "F", "itemName": "CurrentStamina", "itemAmount": 1,
                     "dailyPurchaseLimit": 1, "currencyType": "FREE", "price": []}}})");
        Game::TableSource source("test shop");
        Store::StoreManager::Instance()->LoadShop(shop, source);
    });
    Lobby::StaminaPanel& panel = OpenOffers();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Button(panel.gemStaminaItem).buyButtonSetting->currencyPrice,
                  Framework::Decimal(40));
        Buy(Button(panel.gemStaminaItem));
    }
    EXPECT_EQ(Save().Currency_Gem.Value(), 1000 - 3 * 40);
    // The day's purchases are saved under the offer's key field, "G", and not under its JSON name
    // "gem".
    EXPECT_EQ(Save().DailyLimitPurchaseTimes.GetValueOrDefault("G", 0), 3);

    struct Case {
        std::vector<std::int32_t> price;
        std::int32_t count;
        std::int32_t expected;
    };
    // The count is the index into the list, held within its ends: 2 of three prices gives 200, 5
    // of two gives the last, 100, and -1 gives the first, 7. An empty list costs 0.
    for (const Case& c : {Case{{50, 100, 200}, 0, 50}, Case{{50, 100, 200}, 2, 200},
                          Case{{50, 100}, 5, 100}, Case{{}, 1, 0}, Case{{7}, -1, 7}}) {
        Store::StaminaSaleConfig offer;
        offer.price = c.price;
        EXPECT_EQ(offer.PriceAt(c.count), c.expected) << c.count;
    }
}

TEST_F(StaminaOffersTest, TheFreeAndAdvertisementOffersPayOncePerTheirDailyLimit) {
    EnterShop();
    Lobby::StaminaPanel& panel = OpenOffers();
    const std::int64_t stamina = Save().CurrentStamina.Value();
    Buy(Button(panel.freeStaminaItem));
    EXPECT_EQ(Save().CurrentStamina.Value(), stamina + 5);
    EXPECT_EQ(Remaining(panel.freeStaminaItem), "Left today: 0");
    EXPECT_FALSE(Button(panel.freeStaminaItem).IsButtonAvailable());
    // This path never asks the button, so OnFreeClaim has to hold the daily limit itself.
    panel.OnFreeClaim();  // a second claim that slipped past the button
    EXPECT_EQ(Save().CurrentStamina.Value(), stamina + 5);
    bool badge = false;
    // Searches all recorded events, since others may surround the badge's. The name is tested
    // first, so the argument is read as a string only for UpdateRedDot.
    for (const auto& entry : bus.entries) {
        badge = badge || (entry.name == "UpdateRedDot" &&
                          std::any_cast<std::string>(entry.args[0]) == "ResourcesStamina.Free");
    }
    EXPECT_TRUE(badge);

    EXPECT_EQ(Button(panel.adStaminaItem).buyButtonSetting->currencyName, "AD");
    Buy(Button(panel.adStaminaItem));
    // 5 from the free offer and 10 from one advertisement.
    EXPECT_EQ(Save().CurrentStamina.Value(), stamina + 15);
    // One of the three daily advertisements is already used, so only two of these four callbacks
    // may pay: 15 + 2 * 10 = 35.
    for (int i = 0; i < 4; ++i) {
        Button(panel.adStaminaItem).onClickCallback();  // rewards arriving late
        driver->RunFrames(2);
    }
    CloseDialogs();
    EXPECT_EQ(Save().CurrentStamina.Value(), stamina + 35) << "three advertisement offers a day";

    At(Utc(2026, 12, 24, 0, 1));
    EXPECT_EQ(Remaining(panel.freeStaminaItem), "Left today: 1");
    EXPECT_EQ(Remaining(panel.adStaminaItem), "Left today: 3");
}

}  // namespace
}  // namespace Quarn::Testing
