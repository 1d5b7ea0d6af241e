// The product reward: items, first-purchase and hidden items, counters, dialog and event.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/items/UIItem.h"
#include "framework/tables/TableSource.h"
#include "tests/framework/buybuttons/BuyButtonFixture.h"

namespace Quarn::Store {
namespace {

// Grants store products and checks what is left behind: balances in the save, purchase counters,
// logged resource changes, the product event and the reward dialog. A fixture member holds a
// product with equal regular and first-purchase gems plus some hidden gold, and tests grant either
// that or a product built on the spot. Results are read back through the save and the recorded
// lists of the base fixture, while dialog contents are read only after a few frames have run. The
// JSON loading test at the end needs no fixture.
class IAPProductConfigTest : public Testing::BuyButtonFixture {
protected:
    // Regular and first-purchase gems are the same item and amount, so balances show which were
    // given: a first grant adds 100 + 100, a repeat adds 100.
    IAPProductConfigTest() {
        gems_.quarn_product_key = "gems_100";
        gems_.store_product_id = "com.quarn.gems_100";
        gems_.items = {{"Currency_Gem", 100}};
        gems_.firstBuyItems = {{"Currency_Gem", 100}};
        gems_.hiddenItems = {{"Currency_Gold", 5}};
    }

    /// The item names and amounts of the open reward dialog (one dialog expected).
    std::vector<std::string> DialogItems() {
        // Running frames here lets callers ask for the items straight after GetProduct.
        Frames(3);
        std::vector<Dialog::UIDialog*> dialogs = Dialogs();
        EXPECT_EQ(dialogs.size(), 1u);
        std::vector<std::string> shown;
        // EXPECT_EQ records a failure but carries on, and a fatal ASSERT cannot be used in a
        // function that returns a value, so this second check keeps dialogs[0] from being read out
        // of an empty vector.
        if (dialogs.size() != 1u) {
            return shown;
        }
        EXPECT_EQ(dialogs[0]->dialogTitle->GetText(), "You get");
        EXPECT_EQ(dialogs[0]->dialogContent->GetText(), "");
        for (Common::UIItem* item :
             dialogs[0]->itemsRoot->GetSceneObject().GetComponentsInChildren<Common::UIItem>()) {
            // A UIItem that holds no item is skipped, so it does not appear in the compared list.
            if (item->Item()) {
                shown.push_back(item->Item()->ItemName() + " " +
                                item->Item()->ItemAmount().ToString());
            }
        }
        return shown;
    }

    // The ASSERT lines need the void return type, and on failure they leave this helper only; the
    // calling test goes on. The dialog has to be open already, as no frames run before the lookup.
    void CloseDialogWithItsButton() {
        std::vector<Dialog::UIDialog*> dialogs = Dialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        ASSERT_TRUE(dialogs[0]->buyButtons[0]->GetSceneObject().ActiveSelf());
        EXPECT_EQ(dialogs[0]->buyButtons[0]->nbText->GetText(), "OK");
        EXPECT_EQ(dialogs[0]->buyButtons[0]->buyButtonSetting->buttonColor,
                  BuyButton::ButtonColor::Green);
        PressDialogButton(*dialogs[0], 0);
        Frames(30);
        EXPECT_TRUE(Dialogs().empty());
    }

    // The order is total, daily, weekly, monthly. A key without an entry reads 0, so a first
    // purchase gives {1, 1, 1, 1}.
    std::vector<std::int32_t> Counters(const std::string& key) {
        return {Save().ProductPurchaseTimes.GetValueOrDefault(key, 0),
                Save().DailyLimitPurchaseTimes.GetValueOrDefault(key, 0),
                Save().WeeklyLimitPurchaseTimes.GetValueOrDefault(key, 0),
                Save().MonthlyLimitPurchaseTimes.GetValueOrDefault(key, 0)};
    }

    IAPProductConfig gems_;
};

TEST_F(IAPProductConfigTest, FirstPurchaseAddsItsItemsOnceAndHiddenItemsStayUnseen) {
    // Gold is compared with its starting balance, while the gem check below expects exactly 200
    // and so relies on gems starting at 0.
    const std::int64_t gold = Save().GetValue("Currency_Gold");
    gems_.GetProduct();
    EXPECT_EQ(Save().GetValue("Currency_Gem"), 200);
    EXPECT_EQ(Save().GetValue("Currency_Gold"), gold + 5);
    // The order of the entries matters: regular, first-purchase, then hidden items. Hidden gold
    // carries the same reason as the regular gems, so only its item name tells the two apart.
    ASSERT_EQ(changes_.size(), 3u);
    EXPECT_EQ(changes_[0].reason, "IAP_gems_100");
    EXPECT_EQ(changes_[0].item, "Currency_Gem");
    EXPECT_EQ(changes_[1].reason, "IAP_gems_100_FirstPurchase");
    EXPECT_EQ(changes_[1].item, "Currency_Gem");
    EXPECT_EQ(changes_[2].reason, "IAP_gems_100");
    EXPECT_EQ(changes_[2].item, "Currency_Gold");
    EXPECT_EQ(Counters("gems_100"), (std::vector<std::int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(recorder_.products, std::vector<std::string>{"gems_100"});
    // Both gem grants appear as separate entries rather than one of 200, and the hidden gold is
    // absent although it was added to the save.
    EXPECT_EQ(DialogItems(), (std::vector<std::string>{"Currency_Gem 100", "Currency_Gem 100"}));
    CloseDialogWithItsButton();

    // Clearing puts the second grant's entries at index 0. Two are left, regular gems and hidden
    // gold, because the first-purchase items are not given again. The product list is not cleared,
    // so it ends with two keys.
    changes_.clear();
    gems_.GetProduct();
    EXPECT_EQ(Save().GetValue("Currency_Gem"), 300);
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_EQ(changes_[0].reason, "IAP_gems_100");
    EXPECT_EQ(Counters("gems_100"), (std::vector<std::int32_t>{2, 2, 2, 2}));
    EXPECT_EQ(DialogItems(), std::vector<std::string>{"Currency_Gem 100"});
    EXPECT_EQ(recorder_.products, (std::vector<std::string>{"gems_100", "gems_100"}));
}

TEST_F(IAPProductConfigTest, EmptyOrUnknownContentsStillCountAndAnnounce) {
    struct Case {
        std::string key;
        std::vector<IAPProductConfig::ItemInfo> items;
    };
    // One product has no items and the other names an item that does not exist; both still count
    // as a purchase, send the event and open a dialog.
    const std::vector<Case> cases = {{"empty_pack", {}}, {"odd_pack", {{"No_Such_Item", 3}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        IAPProductConfig product;
        product.quarn_product_key = c.key;
        product.items = c.items;
        product.GetProduct();
        EXPECT_EQ(Counters(c.key), (std::vector<std::int32_t>{1, 1, 1, 1}));
        EXPECT_EQ(recorder_.products.back(), c.key);
        Frames(3);
        EXPECT_EQ(Dialogs().size(), 1u);
        // Closing the dialog in each pass keeps the next pass from finding two of them.
        CloseDialogWithItsButton();
    }
    EXPECT_TRUE(changes_.empty());
}

TEST_F(IAPProductConfigTest, CurrentTimesReadsTheCounterOfItsLimit) {
    // The counters hold different values so that reading the wrong one shows up; None and Lifetime
    // both read the total, 7.
    Save().ProductPurchaseTimes.Set("p", 7);
    Save().DailyLimitPurchaseTimes.Set("p", 1);
    Save().WeeklyLimitPurchaseTimes.Set("p", 2);
    Save().MonthlyLimitPurchaseTimes.Set("p", 3);
    const std::vector<std::pair<IAPProductConfig::LimitType, std::int32_t>> cases = {
        {IAPProductConfig::LimitType::None, 7},
        {IAPProductConfig::LimitType::Lifetime, 7},
        {IAPProductConfig::LimitType::Daily, 1},
        {IAPProductConfig::LimitType::Weekly, 2},
        {IAPProductConfig::LimitType::Monthly, 3}};
    IAPProductConfig product;
    product.quarn_product_key = "p";
    for (const auto& [limit, expected] : cases) {
        product.limitType = limit;
        EXPECT_EQ(product.GetCurrentTimes(), expected);
    }
    // The limit is still Monthly from the last pass, so this reads the monthly counter for a key
    // without an entry.
    product.quarn_product_key = "never_bought";
    EXPECT_EQ(product.GetCurrentTimes(), 0);
}

TEST_F(IAPProductConfigTest, WithoutASaveNothingIsGranted) {
    // The frame after Destroy lets the removal take effect before the grant looks for a save.
    keeper_->GetSceneObject().Destroy();
    Frame();
    Engine::LogCapture log;
    gems_.GetProduct();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no save to grant gems_100"));
    EXPECT_TRUE(recorder_.products.empty());
    EXPECT_EQ(gems_.GetCurrentTimes(), 0);
}

TEST(IAPProductConfigLoad, ReadsEveryFieldAndNotesUnknownOnes) {
    const auto document = nlohmann::ordered_json::parse(R"({
        "items": [{"itemKey": "Currency_Gem", "ItemAmount": 300}],
        "firstBuyItems": [{"itemKey": "Currency_Gem", "ItemAmount": 300}],
        "hiddenItems": [{"itemKey": "Card_NoAD", "ItemAmount": 1}],
        "quarn_product_key": "gems_300", "store_product_id": "com.quarn.gems_300",
        "limitTime": 2, "limitType": "Weekly", "value_ratio": 3,
        "pack_icon": "icons/pack", "pack_img": "packs/gems", "colour": "red"})");
    Game::TableSource source("store/gems_300.json");
    Engine::LogCapture log;
    IAPProductConfig product = IAPProductConfig::Load(document, source);
    ASSERT_EQ(product.items.size(), 1u);
    EXPECT_EQ(product.items[0].itemKey, "Currency_Gem");
    EXPECT_EQ(product.items[0].ItemAmount, 300);
    EXPECT_EQ(product.firstBuyItems.size(), 1u);
    ASSERT_EQ(product.hiddenItems.size(), 1u);
    EXPECT_EQ(product.hiddenItems[0].itemKey, "Card_NoAD");
    EXPECT_EQ(product.quarn_product_key, "gems_300");
    EXPECT_EQ(product.store_product_id, "com.quarn.gems_300");
    EXPECT_EQ(product.limitTime, 2);
    EXPECT_EQ(product.limitType, IAPProductConfig::LimitType::Weekly);
    EXPECT_EQ(product.value_ratio, 3);
    EXPECT_EQ(product.pack_icon, "icons/pack");
    EXPECT_EQ(product.pack_img, "packs/gems");
    // The one problem is "colour", which matches no field; it is noted while the rest of the
    // product still loads.
    EXPECT_EQ(source.ProblemCount(), 1);
    EXPECT_TRUE(log.Contains("colour"));
    // This copy-initialisation needs an implicit conversion from the product's item entry to
    // QuarnItem, so making that conversion explicit would break the build here.
    const Common::QuarnItem item = product.items[0];
    EXPECT_EQ(item.ItemName(), "Currency_Gem");
    EXPECT_EQ(item.ItemAmount(), Framework::Decimal(300));
}

}  // namespace
}  // namespace Quarn::Store
