// Currency names and the four ways of making a button setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "tests/framework/buybuttons/BuyButtonFixture.h"

namespace Quarn::BuyButton {
namespace {

using Framework::Decimal;

// Needs no fixture, since the lookup is static and works on the name alone. Names must match
// exactly and with their case: "Currency_Gold" is a save currency, while "currency_gold" and
// "Gold" fall through to RealCurrency, the kind given to names that nothing else claims.
TEST(BuyButtonCurrencyType, EachNameFallsIntoItsKind) {
    struct Case {
        std::string name;
        CurrencyType expected;
    };
    const std::vector<Case> cases = {
        {"", CurrencyType::None},
        {"AD", CurrencyType::AD},
        {"RealCurrency", CurrencyType::RealCurrency},
        {"Currency_Gold", CurrencyType::GameCurrency},
        {"Currency_Gem", CurrencyType::GameCurrency},
        {"CurrentStamina", CurrencyType::GameCurrency},
        // Declared by the save record: a save currency even where the run knows the name.
        {"Currency_ScrollTicket_Epic", CurrencyType::GameCurrency},
        // Any field of the record counts by name, even one that is no currency.
        {"PlayerName", CurrencyType::GameCurrency},
        {"InGameGold", CurrencyType::InGameCurrency},
        {"FREE", CurrencyType::RealCurrency},
        {"currency_gold", CurrencyType::RealCurrency},
        {"Gold", CurrencyType::RealCurrency},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIBuyButton::GetCurrencyType(c.name), c.expected) << "name: '" << c.name << "'";
    }
}

// The fixture is needed for its localization, which supplies the "Free" that many of the expected
// texts rely on.
class BuyButtonSettingTest : public Testing::BuyButtonFixture {};

TEST_F(BuyButtonSettingTest, TextButtonIsNormalWithItsAction) {
    int runs = 0;
    BuyButtonSetting setting(
        "Go", [&runs] { ++runs; }, ButtonColor::Blue);
    EXPECT_EQ(setting.buttonType, BuyButtonType::Normal);
    EXPECT_EQ(setting.buttonText, "Go");
    EXPECT_EQ(setting.buttonColor, ButtonColor::Blue);
    EXPECT_TRUE(setting.currencyName.empty());
    EXPECT_EQ(setting.product_config, nullptr);
    ASSERT_TRUE(setting.onClickAction);
    setting.onClickAction();
    // Exactly one run, from the call above, so making the setting did not run the action.
    EXPECT_EQ(runs, 1);
}

// Follows one set of arguments through each kind of name. "AD" with "Watch" becomes
// AdvertisementWithText: the label is still "Free", "Watch" goes to the description, the price of
// 250 is dropped to 0 and the action stays.
TEST_F(BuyButtonSettingTest, CurrencyConstructorClassifiesTheName) {
    struct Case {
        std::string currency;
        std::optional<std::string> desc;
        BuyButtonType type;
        std::string text;
        // True for the game currencies. The alternative currency is kept or dropped together with
        // the price.
        bool keepsPrice;
        // True for names this constructor refuses. "Unknown_Thing" ends here too, although the
        // name lookup alone would call it RealCurrency.
        bool error;
    };
    const std::vector<Case> cases = {
        {"Currency_Gold", std::nullopt, BuyButtonType::GameCurrency, "", true, false},
        {"Currency_Gold", "", BuyButtonType::GameCurrency, "", true, false},
        {"Currency_Gem", "Upgrade", BuyButtonType::GameCurrencyWithText, "", true, false},
        {"InGameGold", std::nullopt, BuyButtonType::GameCurrency, "", true, false},
        {"AD", std::nullopt, BuyButtonType::Advertisement, "Free", false, false},
        {"AD", "Watch", BuyButtonType::AdvertisementWithText, "Free", false, false},
        {"RealCurrency", std::nullopt, BuyButtonType::Normal, "", false, true},
        {"", std::nullopt, BuyButtonType::Normal, "", false, true},
        {"Unknown_Thing", "Desc", BuyButtonType::Normal, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("currency '" + c.currency + "'");
        // New for each case, so an error from an earlier row cannot satisfy a later one.
        Engine::LogCapture log;
        BuyButtonSetting setting(
            c.currency, Decimal(250), "Reason_X", [] {}, ButtonColor::Green, c.desc,
            std::string("Currency_Gem"), Decimal(5));
        EXPECT_EQ(setting.buttonType, c.type);
        EXPECT_EQ(setting.buttonText, c.text);
        // The name and the reason are stored even when the constructor refuses the currency; the
        // action and the description are not.
        EXPECT_EQ(setting.currencyName, c.currency);
        EXPECT_EQ(setting.reason, "Reason_X");
        EXPECT_EQ(setting.currencyPrice, c.keepsPrice ? Decimal(250) : Decimal(0));
        EXPECT_EQ(setting.alterCurrencyName.has_value(), c.keepsPrice);
        EXPECT_EQ(static_cast<bool>(setting.onClickAction), !c.error);
        EXPECT_EQ(setting.buttonDescText, c.desc.has_value() && !c.error ? *c.desc : std::string());
        // Works both ways: the refused names must log the error and the accepted ones must not.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "It should not happened."), c.error);
    }
}

// The two optional texts do separate jobs. The description changes the type and leaves the label
// at "Free", while the override changes the label and leaves the type alone.
TEST_F(BuyButtonSettingTest, AdvertisementConstructorUsesTheOverrideOrTheFreeText) {
    struct Case {
        std::optional<std::string> desc;
        std::optional<std::string> overrideText;
        BuyButtonType type;
        std::string text;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, BuyButtonType::Advertisement, "Free"},
        {std::nullopt, "", BuyButtonType::Advertisement, "Free"},
        {std::nullopt, "Watch now", BuyButtonType::Advertisement, "Watch now"},
        {"Double it", std::nullopt, BuyButtonType::AdvertisementWithText, "Free"},
    };
    for (const Case& c : cases) {
        BuyButtonSetting setting(
            true, [] {}, ButtonColor::Yellow, c.desc, c.overrideText);
        EXPECT_EQ(setting.currencyName, "AD");
        EXPECT_EQ(setting.buttonType, c.type);
        EXPECT_EQ(setting.buttonText, c.text);
        EXPECT_TRUE(setting.onClickAction);
    }
}

// With the flag false the constructor logs and leaves the setting at its defaults. Neither the
// description nor the action given here makes it into a usable button.
TEST_F(BuyButtonSettingTest, AdvertisementConstructorRefusesANonAdvertisement) {
    Engine::LogCapture log;
    BuyButtonSetting setting(
        false, [] {}, ButtonColor::Yellow, std::string("Desc"));
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "廣告按鈕的建構式錯誤，請確認是否為廣告按鈕"));
    EXPECT_EQ(setting.buttonType, BuyButtonType::Normal);
    EXPECT_TRUE(setting.currencyName.empty());
    EXPECT_TRUE(setting.buttonText.empty());
    EXPECT_FALSE(setting.onClickAction);
}

// The store id alone decides the kind; the product key is the same in each row. Only "AD" makes an
// advertisement and honours the override text. "FREE" is a real currency purchase that keeps the
// label "Free" even when an override is given.
TEST_F(BuyButtonSettingTest, ProductConstructorFollowsTheStoreId) {
    struct Case {
        std::string storeId;
        std::optional<std::string> desc;
        std::optional<std::string> overrideText;
        std::string currency;
        BuyButtonType type;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"AD", std::nullopt, std::nullopt, "AD", BuyButtonType::Advertisement, "Free"},
        {"AD", "Gift", "Watch", "AD", BuyButtonType::AdvertisementWithText, "Watch"},
        {"FREE", std::nullopt, "Ignored", "RealCurrency", BuyButtonType::RealCurrency, "Free"},
        {"FREE", "Daily gift", std::nullopt, "RealCurrency", BuyButtonType::RealCurrencyWithText,
         "Free"},
        {"com.quarn.gems_100", std::nullopt, "Ignored", "RealCurrency", BuyButtonType::RealCurrency,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeId);
        // Declared before the setting, which keeps the address and not a copy, so the product has
        // to outlive it.
        Store::IAPProductConfig product;
        product.quarn_product_key = "gems_100";
        product.store_product_id = c.storeId;
        BuyButtonSetting setting(&product, ButtonColor::Green, c.desc, c.overrideText);
        EXPECT_EQ(setting.product_config, &product);
        // A product setting carries no action of its own, whatever the store id, so code that uses
        // a setting must test the action before calling it.
        EXPECT_FALSE(setting.onClickAction);
        EXPECT_EQ(setting.currencyName, c.currency);
        EXPECT_EQ(setting.buttonType, c.type);
        EXPECT_EQ(setting.buttonText, c.text);
        // The description is kept for each of the three kinds of store id, including the
        // advertisement.
        EXPECT_EQ(setting.buttonDescText, c.desc.value_or(""));
    }
}

}  // namespace
}  // namespace Quarn::BuyButton
