// The buy button: layouts, price texts, payment by every currency kind, confirmation and
// availability.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "run/GameManager.h"
#include "tests/framework/buybuttons/BuyButtonFixture.h"
#include "tests/support/RunManagers.h"

namespace Quarn::BuyButton {
namespace {

using Framework::Decimal;

constexpr const char* kWhite = "FFFFFFFF";
constexpr const char* kRed = "FF0000FF";

// Builds an opening tag with no closing one. A later tag takes over from there, so a red amount
// followed by a white price is written as two tags in a row.
std::string Code(const char* code) {
    return std::string("<color=#") + code + ">";
}

// Besides the balances, the tests read three records: recorder_ holds event names, toasts,
// products and advertisement callbacks, changes_ holds the logged resource flows, and actions_
// holds what the button's own action saw. They accumulate within a test, so a test clears them
// where it needs to isolate one click.
class UIBuyButtonTest : public Testing::BuyButtonFixture {
protected:
    /// A button priced in currency whose action records the currency's balance when it runs.
    BuyButtonSetting Priced(const std::string& currency, std::int64_t price,
                            std::optional<std::string> alter = std::nullopt,
                            std::int64_t alterPrice = -1) {
        // An alternate price of -1 stands for "not priced", so by default the button has a single
        // way to pay.
        return BuyButtonSetting(
            currency, Decimal(price), "Buy_Test",
            [this, currency] {
                // Reads the balance when the action runs, not when the button is built, so the
                // recorded number tells whether the payment had already been taken. InGameGold
                // records -1 instead of being read from the save.
                actions_.push_back(currency == "InGameGold" ? -1 : Save().GetValue(currency));
            },
            ButtonColor::Yellow, std::nullopt, std::move(alter), Decimal(alterPrice));
    }

    // One entry per run of the action, in order, so its size is also the number of runs.
    std::vector<std::int64_t> actions_;
};

TEST_F(UIBuyButtonTest, SetupShowsTheLayoutOfItsType) {
    // Declared before the settings because they are given its address, and it has to live as long
    // as they are used.
    Store::IAPProductConfig product;
    product.store_product_id = "FREE";
    struct Case {
        BuyButtonSetting setting;
        BuyButtonType type;
    };
    // The constructor arguments decide the type: a currency with a price, a product, an
    // advertisement flag or a bare text. Adding an action text turns each of the three priced
    // kinds into its WithText variant. The checks after the loop use positions 0, 5 and the last
    // entry, so keep the order.
    std::vector<Case> cases = {
        {BuyButtonSetting(
             "Go", [] {}, ButtonColor::Blue),
         BuyButtonType::Normal},
        {BuyButtonSetting(
             "Currency_Gold", Decimal(5), "r", [] {}, ButtonColor::Yellow),
         BuyButtonType::GameCurrency},
        {BuyButtonSetting(&product, ButtonColor::Green), BuyButtonType::RealCurrency},
        {BuyButtonSetting(
             true, [] {}, ButtonColor::Green),
         BuyButtonType::Advertisement},
        {BuyButtonSetting(
             "Currency_Gold", Decimal(5), "r", [] {}, ButtonColor::Yellow, std::string("Upgrade")),
         BuyButtonType::GameCurrencyWithText},
        {BuyButtonSetting(&product, ButtonColor::Green, std::string("Claim")),
         BuyButtonType::RealCurrencyWithText},
        {BuyButtonSetting(
             true, [] {}, ButtonColor::Green, std::string("Double")),
         BuyButtonType::AdvertisementWithText},
    };
    // One button takes the settings in turn, so each Setup also has to hide the layout left by the
    // one before.
    UIBuyButton& button = MakeButton();
    for (Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        ASSERT_EQ(c.setting.buttonType, c.type);
        button.Setup(c.setting);
        // Seven types share four layouts, and exactly one layout is active for each type. A
        // product without an action text uses the plain text layout, because its price is just a
        // string.
        const bool textOnly =
            c.type == BuyButtonType::Normal || c.type == BuyButtonType::RealCurrency;
        const bool price =
            c.type == BuyButtonType::GameCurrency || c.type == BuyButtonType::Advertisement;
        const bool priceWithText = c.type == BuyButtonType::GameCurrencyWithText ||
                                   c.type == BuyButtonType::AdvertisementWithText;
        EXPECT_EQ(button.btnObjTextOnly->ActiveSelf(), textOnly);
        EXPECT_EQ(button.btnObjPrice->ActiveSelf(), price);
        EXPECT_EQ(button.btnObjPriceWithText->ActiveSelf(), priceWithText);
        EXPECT_EQ(button.btnObjTextWithText->ActiveSelf(),
                  c.type == BuyButtonType::RealCurrencyWithText);
        // Still one listener after seven setups: a Setup that added its handler without removing
        // the old one would pay several times per click.
        EXPECT_EQ(button.onClick.Count(), 1u);
    }
    // The last setting: an advertisement with an action text.
    EXPECT_EQ(button.pwtbActionText->GetText(), "Double");
    EXPECT_EQ(button.pwtbCurrencyValue->GetText(), "Free");
    button.Setup(cases[5].setting);
    EXPECT_EQ(button.twtbActionText->GetText(), "Claim");
    EXPECT_EQ(button.twtbbPriceText->GetText(), "Free");
    button.Setup(cases[0].setting);
    EXPECT_EQ(button.nbText->GetText(), "Go");
    EXPECT_EQ(button.GetComponent<Engine::Image>()->SpriteKey(), button.buttonSpriteBlue);
}

// Gold, gems and stamina show the price alone, while tickets and pet food show the owned amount
// over the price. With 3 owned and a price of 5 the 3 is red and the " / 5" white. Owning exactly
// the price is enough, so 12345 against 12345 stays white.
TEST_F(UIBuyButtonTest, PriceTextShowsThePriceOrTheOwnedAmountRedWhenShort) {
    struct Case {
        std::string currency;
        std::int64_t owned;
        std::int64_t price;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Currency_Gold", 1000, 12345, Code(kRed) + "12,345"},
        {"Currency_Gold", 12345, 12345, Code(kWhite) + "12,345"},
        {"Currency_Gem", 0, 30, Code(kRed) + "30"},
        {"CurrentStamina", 20, 5, Code(kWhite) + "5"},
        {"Currency_ScrollTicket_Epic", 3, 5, Code(kRed) + "3" + Code(kWhite) + " / 5"},
        {"Currency_ScrollTicket_Normal", 1200, 10, Code(kWhite) + "1,200" + Code(kWhite) + " / 10"},
        {"Currency_PetFood", 0, 1, Code(kRed) + "0" + Code(kWhite) + " / 1"},
    };
    UIBuyButton& button = MakeButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        // The balance is set before Setup, which writes the text from it.
        SetCurrency(c.currency, c.owned);
        button.Setup(Priced(c.currency, c.price));
        EXPECT_EQ(button.pbText->GetText(), c.expected);
        // The label's own color stays white; the red comes from the tags inside the text.
        EXPECT_EQ(button.pbText->GetColor(), Engine::Color::White());
        // The same text goes to the value label of the layout with an action text.
        button.Setup(BuyButtonSetting(
            c.currency, Decimal(c.price), "r", [] {}, ButtonColor::Yellow, std::string("Buy")));
        EXPECT_EQ(button.pwtbCurrencyValue->GetText(), c.expected);
        EXPECT_EQ(button.pwtbActionText->GetText(), "Buy");
    }
}

// Run gold lives on the run's player sheet, not in the save, so a running game is needed before
// Setup. From 300, two clicks at 120 leave 180 and then 60, each taken before the action reads the
// sheet. At 60 the price turns red and the third click is refused with a toast.
TEST_F(UIBuyButtonTest, RunCurrencyPriceAndPaymentUseTheRunSheet) {
    Testing::RunManagers managers{world_};
    Game::GameManager& game = managers.Run();
    world_.Step(1.0f / 60.0f);  // the run's start-up makes its sheet
    game.m_PlayerData().InGameGold.SetValue(300);
    UIBuyButton& button = MakeButton();
    std::vector<std::int64_t> seen;
    button.Setup(BuyButtonSetting(
        "InGameGold", Decimal(120), "r",
        [&] { seen.push_back(game.m_PlayerData().InGameGold.Value()); }, ButtonColor::Yellow));
    EXPECT_EQ(button.pbText->GetText(), Code(kWhite) + "120");
    EXPECT_FALSE(button.pbPricePlate->IsActiveAndEnabled());
    button.Click();
    button.Click();
    EXPECT_EQ(seen, (std::vector<std::int64_t>{180, 60}));
    EXPECT_EQ(game.m_PlayerData().InGameGold.Value(), 60);
    EXPECT_EQ(button.pbText->GetText(), Code(kRed) + "120");
    EXPECT_TRUE(button.pbPricePlate->IsActiveAndEnabled()) << "the red reads on its dark plate";
    button.Click();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(recorder_.toasts.back(), "Not enough");
    EXPECT_TRUE(changes_.empty());  // run gold is no logged resource
}

// The alternate is looked at when the main currency falls short and the alternate price is above
// zero. With 100 gold against 500 and 60 gems against 50, the click takes 50 gems, leaves 10 and
// does not touch the gold.
TEST_F(UIBuyButtonTest, AlternateCurrencyCountsOnlyWhenTheMainIsShortAndItIsPriced) {
    struct Case {
        const char* what;
        std::int64_t gold;
        std::int64_t gem;
        std::int64_t alterPrice;
        bool paid;
        std::int64_t goldAfter;
        std::int64_t gemAfter;
        std::string text;
    };
    // The text follows the currency that would be charged. When both are short it shows the
    // alternate's 50 in red, but with an alternate price of 0 or -1 it stays on the main price of
    // 500.
    const std::vector<Case> cases = {
        {"main enough, alternate set", 1000, 100, 50, true, 500, 100, Code(kWhite) + "500"},
        {"main short, alternate enough", 100, 60, 50, true, 100, 10, Code(kWhite) + "50"},
        {"main short, alternate at 0", 100, 60, 0, false, 100, 60, Code(kRed) + "500"},
        {"main short, alternate unpriced", 100, 60, -1, false, 100, 60, Code(kRed) + "500"},
        {"both short", 100, 10, 50, false, 100, 10, Code(kRed) + "50"},
    };
    UIBuyButton& button = MakeButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCurrency("Currency_Gold", c.gold);
        SetCurrency("Currency_Gem", c.gem);
        // Each case judges its own click, so the runs and toasts of the previous case are dropped.
        actions_.clear();
        recorder_.toasts.clear();
        button.Setup(Priced("Currency_Gold", 500, std::string("Currency_Gem"), c.alterPrice));
        EXPECT_EQ(button.pbText->GetText(), c.text);
        // The check callers can ask for must agree with what the click then does.
        EXPECT_EQ(button.IsResourcesEnough(), c.paid);
        button.Click();
        EXPECT_EQ(actions_.size(), c.paid ? 1u : 0u);
        EXPECT_EQ(recorder_.toasts,
                  c.paid ? std::vector<std::string>{} : std::vector<std::string>{"Not enough"});
        EXPECT_EQ(Save().GetValue("Currency_Gold"), c.goldAfter);
        EXPECT_EQ(Save().GetValue("Currency_Gem"), c.gemAfter);
    }
}

TEST_F(UIBuyButtonTest, SaveCurrencyIsSpentWithItsReasonBeforeTheAction) {
    SetCurrency("Currency_ScrollTicket_Epic", 7);
    // Drops anything logged while the starting balance was set, so the one entry expected below is
    // the purchase.
    changes_.clear();
    UIBuyButton& button = MakeButton();
    button.Setup(Priced("Currency_ScrollTicket_Epic", 3));
    button.Click();
    ASSERT_EQ(actions_, std::vector<std::int64_t>{4});  // already spent when the action ran
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(changes_[0].flow, Log::ResourceFlow::Sink);
    EXPECT_EQ(changes_[0].item, "Currency_ScrollTicket_Epic");
    // The amount is logged as a positive 3; the direction is carried by the Sink flow.
    EXPECT_EQ(changes_[0].amount, 3.0f);
    EXPECT_EQ(changes_[0].reason, "Buy_Test");
    EXPECT_EQ(recorder_.names.back(), "UpdateCurrencyButtonText");
    // The refresh after the payment updated the price text too.
    EXPECT_EQ(button.pbText->GetText(), Code(kWhite) + "4" + Code(kWhite) + " / 3");
}

TEST_F(UIBuyButtonTest, ActionWithoutCurrencyRunsAloneAndSendsNothing) {
    UIBuyButton& button = MakeButton();
    int runs = 0;
    button.Setup(BuyButtonSetting(
        "Go", [&runs] { ++runs; }, ButtonColor::Gray));
    // Cleared after Setup, so the empty list below speaks for the click alone: no toast and no
    // refresh event, since nothing was paid.
    recorder_.names.clear();
    button.Click();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(recorder_.names.empty());
}

TEST_F(UIBuyButtonTest, AdvertisementRunsTheActionOnlyOnceTheAdvertisementHasPaid) {
    UIBuyButton& button = MakeButton();
    int runs = 0;
    button.Setup(BuyButtonSetting(
        true, [&runs] { ++runs; }, ButtonColor::Green));
    EXPECT_EQ(button.pbText->GetText(), "Free");
    recorder_.names.clear();
    // The click sends just ShowAD, handing over a callback that the recorder keeps. The test plays
    // the end of the advertisement by calling it.
    button.Click();
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(recorder_.names, std::vector<std::string>{"ShowAD"});
    ASSERT_TRUE(recorder_.adCallbacks.back());
    recorder_.adCallbacks.back()();
    EXPECT_EQ(runs, 1);
    // The names run on from the click: the thanks toast and then the price refresh come after the
    // advertisement has paid.
    EXPECT_EQ(recorder_.names,
              (std::vector<std::string>{"ShowAD", "Toast", "UpdateCurrencyButtonText"}));
    EXPECT_EQ(recorder_.toasts.back(), "Thanks");
}

TEST_F(UIBuyButtonTest, AdvertisementFinishingAfterItsButtonIsGoneDoesNothing) {
    UIBuyButton& button = MakeButton();
    int runs = 0;
    button.Setup(BuyButtonSetting(
        true, [&runs] { ++runs; }, ButtonColor::Green));
    button.Click();
    button.GetSceneObject().Destroy();
    // The step lets the destruction complete before the callback is called. The callback is held
    // by the recorder and so outlives the button, which is why it has to notice that the button is
    // gone.
    Frame();
    Engine::LogCapture log;
    recorder_.adCallbacks.back()();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "button was gone"));
}

TEST_F(UIBuyButtonTest, ProductButtonsGrantTheirProduct) {
    Store::IAPProductConfig freeGift;
    freeGift.quarn_product_key = "free_gems";
    freeGift.store_product_id = "FREE";
    freeGift.items = {{"Currency_Gem", 20}};
    // The copy keeps the 20 gems; the key and the store id are then changed. The store id picks
    // the route: "FREE" grants on the click, "AD" after the advertisement's callback.
    Store::IAPProductConfig adGift = freeGift;
    adGift.quarn_product_key = "ad_gems";
    adGift.store_product_id = "AD";

    UIBuyButton& button = MakeButton();
    button.Setup(BuyButtonSetting(&freeGift, ButtonColor::Green));
    recorder_.names.clear();
    button.Click();
    EXPECT_EQ(Save().GetValue("Currency_Gem"), 20);
    EXPECT_EQ(recorder_.names,
              (std::vector<std::string>{"OnGetProduct", "UpdateCurrencyButtonText"}));

    button.Setup(BuyButtonSetting(&adGift, ButtonColor::Green));
    recorder_.names.clear();
    button.Click();
    EXPECT_EQ(Save().GetValue("Currency_Gem"), 20);  // not before the advertisement has paid
    recorder_.adCallbacks.back()();
    // 20 from the free gift and 20 from this one. The products list was not cleared in between, so
    // it names both, while the event names cover the second click alone.
    EXPECT_EQ(Save().GetValue("Currency_Gem"), 40);
    EXPECT_EQ(recorder_.products, (std::vector<std::string>{"free_gems", "ad_gems"}));
    EXPECT_EQ(recorder_.names, (std::vector<std::string>{"ShowAD", "Toast", "OnGetProduct",
                                                         "UpdateCurrencyButtonText"}));
}

// A name that can't be read as a currency still builds a normal currency button, and the refusal
// comes at the click. The action does not run, no event is sent and an error names the currency.
TEST_F(UIBuyButtonTest, UnreadableCurrencyIsReportedAndNeitherSpendsNorActs) {
    struct Case {
        std::string currency;
        std::string message;
        std::string text;
    };
    // A save field that is no currency counts as 0 owned and is shown in the owned-over-price
    // form. InGameGold without a run shows its price alone, in red.
    const std::string ownedNothing = Code(kRed) + "0" + Code(kWhite) + " / 1";
    const std::vector<Case> cases = {
        {"PlayerName", "PlayerName is not a currency of the save", ownedNothing},
        {"TalentPoint", "TalentPoint is not a currency of the save", ownedNothing},
        {"ProductPurchaseTimes", "ProductPurchaseTimes is not a currency of the save",
         ownedNothing},
        {"InGameGold", "no running game holds InGameGold", Code(kRed) + "1"},
    };
    UIBuyButton& button = MakeButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        Engine::LogCapture log;
        int runs = 0;
        button.Setup(BuyButtonSetting(
            c.currency, Decimal(1), "r", [&runs] { ++runs; }, ButtonColor::Yellow));
        ASSERT_EQ(button.buyButtonSetting->buttonType, BuyButtonType::GameCurrency);
        EXPECT_EQ(button.pbText->GetText(), c.text);
        recorder_.names.clear();
        // Setup may have reported the currency too; clearing here means the message checked below
        // comes from the click.
        log.Clear();
        button.Click();
        EXPECT_EQ(runs, 0);
        EXPECT_TRUE(recorder_.names.empty());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.message));
    }
    EXPECT_TRUE(changes_.empty());
}

TEST_F(UIBuyButtonTest, ConfirmationSpendsOnlyOnConfirm) {
    SetCurrency("Currency_Gold", 1000);
    UIBuyButton& button = MakeButton();
    button.Setup(Priced("Currency_Gold", 400));
    // With the double check on, a click opens a dialog and spends nothing. Payment and action move
    // to the confirm button.
    button.SetDoubleCheck(true);

    button.Click();
    // A few frames for the dialog to appear before it is looked up; the longer step after a press
    // gives it time to close.
    Frames(3);
    std::vector<Dialog::UIDialog*> dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->dialogTitle->GetText(), "Sure?");
    EXPECT_EQ(dialogs[0]->dialogContent->GetText(), "Spend?");
    EXPECT_TRUE(dialogs[0]->m_checkboxGO->ActiveSelf());
    EXPECT_EQ(dialogs[0]->m_checkboxText->GetText(), "Do not ask again");
    EXPECT_EQ(Save().GetValue("Currency_Gold"), 1000);
    EXPECT_TRUE(actions_.empty());

    PressDialogButton(*dialogs[0], 0);  // cancel
    Frames(30);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Save().GetValue("Currency_Gold"), 1000);

    button.Click();
    Frames(3);
    dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    PressDialogButton(*dialogs[0], 1);  // confirm
    // 1000 less 400. It is checked before any further frame, so paying and acting happen within
    // the press itself.
    EXPECT_EQ(actions_, std::vector<std::int64_t>{600});
    Frames(30);
    EXPECT_TRUE(Dialogs().empty());
    // The checkbox was left unticked, so confirming does not turn later confirmations off.
    EXPECT_FALSE(UIBuyButton::NoMoreDoubleCheck());
}

// Both dialogs open while 500 gold covers the price of 400. The first confirmation leaves 100, and
// the second has to check the balance again when pressed, not rely on the check made at its click.
// Without that the gold would fall to -300.
TEST_F(UIBuyButtonTest, TwoOpenConfirmationsCannotOverspend) {
    SetCurrency("Currency_Gold", 500);
    UIBuyButton& button = MakeButton();
    button.Setup(Priced("Currency_Gold", 400));
    button.SetDoubleCheck(true);
    button.Click();
    button.Click();
    Frames(3);
    std::vector<Dialog::UIDialog*> dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 2u);
    PressDialogButton(*dialogs[0], 1);
    PressDialogButton(*dialogs[1], 1);
    EXPECT_EQ(actions_, std::vector<std::int64_t>{100});
    EXPECT_EQ(Save().GetValue("Currency_Gold"), 100);
    EXPECT_EQ(recorder_.toasts.back(), "Not enough");
}

TEST_F(UIBuyButtonTest, TickedCheckboxStopsEveryConfirmationForTheAppRun) {
    SetCurrency("Currency_Gold", 1000);
    UIBuyButton& first = MakeButton();
    UIBuyButton& second = MakeButton();
    first.Setup(Priced("Currency_Gold", 100));
    second.Setup(Priced("Currency_Gold", 100));
    first.SetDoubleCheck(true);
    second.SetDoubleCheck(true);

    first.Click();
    Frames(3);
    std::vector<Dialog::UIDialog*> dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    // Ticked before the confirm press, after which the flag is set. The flag belongs to the class
    // and not to one button, so it also silences the second button, whose own double check is
    // still on.
    dialogs[0]->m_checkbox->SetIsOn(true);
    PressDialogButton(*dialogs[0], 1);
    EXPECT_TRUE(UIBuyButton::NoMoreDoubleCheck());
    // The first dialog has to be gone, or the empty list expected below could not show that the
    // second click opened none.
    Frames(30);

    second.Click();
    Frames(3);
    EXPECT_TRUE(Dialogs().empty());
    // The second purchase went through straight from its click: 1000, then 900, then 800.
    EXPECT_EQ(actions_, (std::vector<std::int64_t>{900, 800}));
}

// A button can be unavailable in two ways. With a hint it stays enabled, because the click must
// still arrive to show the toast; without one it is disabled. In both the action is held back, so
// three clicks give one run.
TEST_F(UIBuyButtonTest, UnavailableButtonToastsItsHintOrIsDisabled) {
    UIBuyButton& button = MakeButton();
    int runs = 0;
    button.Setup(BuyButtonSetting(
        "Go", [&runs] { ++runs; }, ButtonColor::Gray));

    button.SetButtonAvailable(false, std::string("Come back tomorrow"));
    EXPECT_TRUE(button.Enabled());
    button.Click();
    EXPECT_EQ(recorder_.toasts, std::vector<std::string>{"Come back tomorrow"});

    Engine::LogCapture log;
    button.SetButtonAvailable(false, std::nullopt);
    EXPECT_FALSE(button.Enabled());
    // Calling Click on the disabled button leaves a log line and no second toast.
    button.Click();
    EXPECT_TRUE(log.Contains("Button is not available"));
    EXPECT_EQ(recorder_.toasts.size(), 1u);

    button.SetButtonAvailable(true, std::nullopt);
    EXPECT_TRUE(button.Enabled());
    button.Click();
    EXPECT_EQ(runs, 1);
}

TEST_F(UIBuyButtonTest, RefreshEventUpdatesThePriceAndStopsWithTheButton) {
    SetCurrency("Currency_ScrollTicket_Normal", 0);
    // Other objects may listen to this event too, so the counts are compared with this starting
    // value instead of fixed numbers.
    const std::size_t before = Bus().HandlerCount("UpdateCurrencyButtonText");
    UIBuyButton& button = MakeButton();
    // The button listens as soon as it is made, before it has a setting.
    EXPECT_EQ(Bus().HandlerCount("UpdateCurrencyButtonText"), before + 1);
    button.Setup(Priced("Currency_ScrollTicket_Normal", 2));
    EXPECT_EQ(button.pbText->GetText(), Code(kRed) + "0" + Code(kWhite) + " / 2");
    // The save keeper's ticket hook sends the refresh when the field changes.
    SetCurrency("Currency_ScrollTicket_Normal", 5);
    Bus().Dispatch("UpdateCurrencyButtonText");
    EXPECT_EQ(button.pbText->GetText(), Code(kWhite) + "5" + Code(kWhite) + " / 2");
    EXPECT_FALSE(button.pbPricePlate->IsActiveAndEnabled());
    // A setting of another kind on the same button shows no plate behind its text.
    SetCurrency("Currency_ScrollTicket_Normal", 0);
    Bus().Dispatch("UpdateCurrencyButtonText");
    // With 0 owned against a price of 2 the amount is red, which brings the plate back. This has
    // to hold first, or its absence after the next Setup would prove nothing.
    ASSERT_TRUE(button.pbPricePlate->IsActiveAndEnabled());
    button.Setup(BuyButtonSetting(
        true, [] {}, ButtonColor::Green));
    EXPECT_FALSE(button.pbPricePlate->IsActiveAndEnabled());

    button.GetSceneObject().Destroy();
    Frame();
    // The handler is removed with the button; one left behind would be called on a destroyed
    // object by the next refresh.
    EXPECT_EQ(Bus().HandlerCount("UpdateCurrencyButtonText"), before);
    Bus().Dispatch("UpdateCurrencyButtonText");  // nothing left to call
}

// An advertisement has no balance to compare, so the check answers false and logs an error naming
// the kind, here AD. False therefore does not always mean that the player is short of something.
TEST_F(UIBuyButtonTest, ResourceCheckIsOnlyForCurrencies) {
    UIBuyButton& button = MakeButton();
    button.Setup(BuyButtonSetting(
        true, [] {}, ButtonColor::Green));
    Engine::LogCapture log;
    EXPECT_FALSE(button.IsResourcesEnough());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CurrencyType: AD 不允許檢查資源是否足夠"));
}

}  // namespace
}  // namespace Quarn::BuyButton
