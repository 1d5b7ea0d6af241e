/*
 * Binds one setting to a button, shows its price and carries out the payment when it is pressed.
 * Setup picks a layout, stores the action and lets UpdateCurrencyButtonText fill in the price,
 * which the bus event then keeps current. A press is routed by the kind of the setting's currency
 * name, not by its button type. For save and run currencies, PayableCurrency decides between the
 * main and the alternative price; display, check and payment all ask it afresh, so they follow the
 * same rule. The "do not ask again" flag is static and so shared by every button.
 */
#include "framework/buybuttons/UIBuyButton.h"

#include <array>
#include <exception>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/buybuttons/RunCurrencies.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/NumberFormat.h"

namespace Quarn::BuyButton {

namespace {

// Hex digits in the order red, green, blue, alpha, which UpdateCurrencyButtonText puts into the
// colour tags of the price text.
constexpr std::string_view kWhiteCode = "FFFFFFFF";
constexpr std::string_view kRedCode = "FF0000FF";

// Currencies whose price is shown alone; every other one shows what the player owns too.
constexpr std::array<std::string_view, 7> kPriceOnlyCurrencies = {
    "Currency_Gem",         "Currency_Gold",  "Currency_FlagStone", "Currency_FlagLeaf",
    "Currency_ScrollStone", "CurrentStamina", "InGameGold"};

std::string Localized(std::string_view key) {
    return Localization::QuarnLocalization::Get(key);
}

// Reaches every button subscribed in OnStart, so a purchase on one button also updates the prices
// on the others.
void SendRefresh() {
    Bus::Send<Bus::UpdateCurrencyButtonText>();
}

// Asks for activity in the hierarchy, not just the label's own flag, so a label below a layout
// that Setup switched off is left out.
bool ActiveText(const Engine::Ref<Engine::Text>& text) {
    return text && text->GetSceneObject().ActiveInHierarchy();
}

// The null checks in this helper and the ones below let a template leave out the layouts, labels
// and icons it does not use.
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetText(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void SetWhite(const Engine::Ref<Engine::Text>& label) {
    if (label) {
        label->SetColor(Engine::Color::White());
    }
}

void ShowPlate(const Engine::Ref<Engine::Image>& plate, bool shown) {
    if (plate) {
        plate->SetEnabled(shown);
    }
}

// Gives an empty key while there is no item config, so callers need no null check of their own.
std::string ItemSprite(std::string_view itemName) {
    const Item::ItemSpriteConfig* config = Res::ResourcesManager::Instance()->ItemConfig();
    return config != nullptr ? config->GetItemSprite(itemName) : std::string();
}

void SetIcon(const Engine::Ref<Engine::Image>& icon, std::string_view itemName) {
    if (icon) {
        icon->SetSprite(ItemSprite(itemName));
    }
}

// Advertisements count as enabled until a loaded main config says otherwise; a missing manager or
// config never hides a button.
bool AdvertisementsEnabled() {
    if (!Network::S3ConfigManager::IsExist()) {
        return true;
    }
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    return config == nullptr || config->ad_enable();
}

bool IsAdvertisementType(BuyButtonType type) {
    return type == BuyButtonType::Advertisement || type == BuyButtonType::AdvertisementWithText;
}

// Shows the confirmation and adds its checkbox once it is on screen. A free function, so its
// parameters live in the coroutine frame.
Engine::Task<void> ShowDoubleCheckDialog(std::vector<Dialog::DialogButtonSetting> buttons) {
    Dialog::UIDialog* dialog = co_await Dialog::DialogManager::Instance()->Show(
        Localized("Common_BuyDoubleCheck_Title"), Localized("Common_BuyDoubleCheck_Content"),
        std::move(buttons), std::nullopt);
    if (dialog != nullptr) {
        dialog->AddCheckbox(Localized("Common_NoMoreHint"));
    }
}

}  // namespace

// The order of the tests decides: the two fixed names come first, and a name that is both a save
// field and a run currency counts as the save's. Being a save field is enough for GameCurrency
// here, even if the field cannot be read as a number; GetCurrencyNum sorts that out.
CurrencyType UIBuyButton::GetCurrencyType(std::string_view currencyName) {
    if (currencyName.empty()) {
        return CurrencyType::None;
    }
    if (currencyName == "RealCurrency") {
        return CurrencyType::RealCurrency;
    }
    if (currencyName == "AD") {
        return CurrencyType::AD;
    }
    if (Common::GameSave::Fields().Find(currencyName) != nullptr) {
        return CurrencyType::GameCurrency;
    }
    if (RunCurrencies::IsCurrency(currencyName)) {
        return CurrencyType::InGameCurrency;
    }
    // Any name not recognised above is taken for a store product, a misspelt currency included.
    // Pressing such a button without a product_config only logs an error.
    return CurrencyType::RealCurrency;
}

void UIBuyButton::OnStart() {
    // Keeps a second OnStart from subscribing twice.
    if (subscriptions_.Empty()) {
        // The cast picks the overload that takes EventArgs; the bare method name would be
        // ambiguous.
        subscriptions_.Add(Bus::Subscribe<Bus::UpdateCurrencyButtonText>(
            this, static_cast<void (UIBuyButton::*)(Event::EventArgs&)>(
                      &UIBuyButton::UpdateCurrencyButtonText)));
    }
}

void UIBuyButton::OnDestroy() {
    subscriptions_.Clear();
}

// Hides all four layouts before showing one, so a button that is set up again keeps nothing of its
// former layout on screen.
void UIBuyButton::Setup(const BuyButtonSetting& setting) {
    buyButtonSetting = setting;
    SetActive(btnObjTextOnly, false);
    SetActive(btnObjPrice, false);
    SetActive(btnObjPriceWithText, false);
    SetActive(btnObjTextWithText, false);

    // From here on the button's own copy is read, the same one that later presses and refreshes
    // use.
    const BuyButtonSetting& bound = *buyButtonSetting;
    switch (bound.buttonType) {
        case BuyButtonType::Normal:
        case BuyButtonType::RealCurrency:
            SetActive(btnObjTextOnly, true);
            SetText(nbText, bound.buttonText);
            SetWhite(nbText);
            break;
        // No price is written here or in GameCurrencyWithText: it depends on the balance, so the
        // UpdateCurrencyButtonText call below fills it in.
        case BuyButtonType::GameCurrency:
            SetActive(btnObjPrice, true);
            SetWhite(pbText);
            break;
        // Shares the price layout with GameCurrency: the "AD" sprite takes the place of the
        // currency icon and the button text that of the price.
        case BuyButtonType::Advertisement:
            SetText(pbText, bound.buttonText);
            SetActive(btnObjPrice, true);
            SetIcon(pbCurrencyIcon, "AD");
            SetWhite(pbText);
            break;
        case BuyButtonType::GameCurrencyWithText:
            SetActive(btnObjPriceWithText, true);
            SetText(pwtbActionText, bound.buttonDescText);
            SetWhite(pwtbActionText);
            break;
        case BuyButtonType::RealCurrencyWithText:
            SetActive(btnObjTextWithText, true);
            SetText(twtbActionText, bound.buttonDescText);
            SetText(twtbbPriceText, bound.buttonText);
            SetWhite(twtbActionText);
            break;
        case BuyButtonType::AdvertisementWithText:
            SetActive(btnObjPriceWithText, true);
            SetText(pwtbActionText, bound.buttonDescText);
            SetText(pwtbCurrencyValue, bound.buttonText);
            SetIcon(pwtbCurrencyIcon, "AD");
            SetWhite(pwtbActionText);
            break;
        // Every layout stays hidden for an unknown type, but the action and the click handler are
        // still bound below.
        default:
            Engine::Log::Error("未知的按鈕類型");
            break;
    }
    // Bound in every case, so a press never runs the action of an earlier setting.
    onClickCallback = bound.onClickAction;
    // Without the Clear, each further Setup would add another handler and one press would pay
    // several times. It also drops any listener that others have put on onClick.
    onClick.Clear();
    onClick.Add(this, &UIBuyButton::OnButtonClicked);

    // Needed for every type, not only the priced ones: it also hides the price plates an earlier
    // setting may have left on.
    UpdateCurrencyButtonText();
    SetBackground(bound.buttonColor);

    // Switches off the whole button object, not just its layout, when the config disables
    // advertisements.
    if (IsAdvertisementType(bound.buttonType) && !AdvertisementsEnabled()) {
        GetSceneObject().SetActive(false);
    }
}

// A missing text and an empty one mean the same. With (false, "Sold out") the widget stays enabled
// so that the press reaches OnButtonClicked, which shows the toast; with (false, nullopt) it is
// disabled. While the button is available the hint is stored but not shown.
void UIBuyButton::SetButtonAvailable(bool isAvailable, std::optional<std::string> toastText) {
    m_buttonAvailable = isAvailable;
    m_adInvalidHint = toastText.value_or(std::string());
    SetEnabled(isAvailable || !m_adInvalidHint.empty());
}

void UIBuyButton::SetDoubleCheck(bool isEnabled) {
    m_doubleCheckEnabled = isEnabled;
}

// On the two game currency types the text lasts only until the next refresh, which writes the
// price over it. The action labels of the two-line layouts are not touched.
void UIBuyButton::UpdateButtonText(const std::string& text) {
    for (const Engine::Ref<Engine::Text>* label :
         {&nbText, &pbText, &pwtbCurrencyValue, &twtbbPriceText}) {
        if (ActiveText(*label)) {
            (*label)->SetText(text);
        }
    }
}

// The value labels pwtbCurrencyValue and twtbbPriceText keep their colour; only the active labels
// in this list are reset.
void UIBuyButton::UpdateColor(ButtonColor color) {
    SetBackground(color);
    for (const Engine::Ref<Engine::Text>* label :
         {&pbText, &nbText, &pwtbActionText, &twtbActionText}) {
        if (ActiveText(*label)) {
            (*label)->SetColor(Engine::Color::White());
        }
    }
}

std::string UIBuyButton::GetButtonSprite(ButtonColor color) const {
    switch (color) {
        case ButtonColor::Yellow:
            return buttonSpriteYellow;
        case ButtonColor::Green:
            return buttonSpriteGreen;
        case ButtonColor::Blue:
            return buttonSpriteBlue;
        case ButtonColor::Red:
            return buttonSpriteRed;
        case ButtonColor::Gray:
            return buttonSpriteGray;
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // can warn when ButtonColor gains a value.
    return buttonSpriteGray;
}

Engine::Color UIBuyButton::GetButtonTextColor(ButtonColor /*color*/) {
    return Engine::Color::White();
}

void UIBuyButton::SetBackground(ButtonColor color) {
    if (Engine::Image* background = GetComponent<Engine::Image>()) {
        background->SetSprite(GetButtonSprite(color));
    }
}

bool UIBuyButton::IsResourcesEnough() {
    // Without a setting the empty name gives None, which the test below turns away before
    // PayableCurrency dereferences buyButtonSetting.
    const CurrencyType type =
        GetCurrencyType(buyButtonSetting ? buyButtonSetting->currencyName : std::string());
    if (type != CurrencyType::GameCurrency && type != CurrencyType::InGameCurrency) {
        Engine::Log::Error("CurrencyType: {0} 不允許檢查資源是否足夠", ToString(type));
        return false;
    }
    Target target = PayableCurrency();
    return CheckEnough(target.name, target.price);
}

// Needs a bound setting. The alternative is chosen when it has a name and a price above zero and
// the main currency does not cover its own price. With a main price of 100, an owner of 60 gets
// the alternative, an owner of 100 the main one. Whether the alternative itself is affordable is
// not asked, so callers must still run CheckEnough on the result.
UIBuyButton::Target UIBuyButton::PayableCurrency() {
    const BuyButtonSetting& setting = *buyButtonSetting;
    // The balance is tested last, so a setting without an alternative skips that read and any
    // error it would log.
    if (setting.alterCurrencyName.has_value() && !setting.alterCurrencyName->empty() &&
        setting.alterCurrencyPrice > Framework::Decimal(0) &&
        !CheckEnough(setting.currencyName, setting.currencyPrice)) {
        return {*setting.alterCurrencyName, setting.alterCurrencyPrice};
    }
    return {setting.currencyName, setting.currencyPrice};
}

// An empty result means the balance cannot be read, which is different from a balance of zero.
// Save and run currencies log the reason; other kinds return empty without a message.
std::optional<Framework::Decimal> UIBuyButton::GetCurrencyNum(const std::string& currencyName) {
    switch (GetCurrencyType(currencyName)) {
        case CurrencyType::GameCurrency: {
            Common::GameSave* save = Common::GameSaveManager::CurrentSave();
            if (save == nullptr) {
                Engine::Log::Error("UIBuyButton: no save to read {0} from", currencyName);
                return std::nullopt;
            }
            try {
                return Framework::Decimal(save->GetValue(currencyName));
            } catch (const std::bad_cast&) {
                // Only the logged 64-bit fields are currencies; any other field of the record
                // is a save field by name but cannot be read or spent.
                Engine::Log::Error("UIBuyButton: {0} is not a currency of the save", currencyName);
                return std::nullopt;
            }
        }
        case CurrencyType::InGameCurrency: {
            try {
                // Provide must set both pointers: this case is reached through isCurrency, and
                // attribute is called here.
                Framework::PlayerAttribute<std::int64_t>* owned =
                    RunCurrencies::Provided().attribute(currencyName);
                // An ordinary state rather than a wrong name: a name stays a run currency while no
                // game is running.
                if (owned == nullptr) {
                    Engine::Log::Error("UIBuyButton: no running game holds {0}", currencyName);
                    return std::nullopt;
                }
                return Framework::Decimal(owned->Value());
            } catch (const std::invalid_argument& error) {
                Engine::Log::Error("UIBuyButton: {0}", error.what());
                return std::nullopt;
            }
        }
        default:
            return std::nullopt;
    }
}

// Owning exactly the price is enough. A balance that cannot be read counts as not enough, so a
// false result alone does not tell the two apart; callers that care ask GetCurrencyNum first.
bool UIBuyButton::CheckEnough(const std::string& currencyName, const Framework::Decimal& price) {
    const CurrencyType type = GetCurrencyType(currencyName);
    if (type != CurrencyType::GameCurrency && type != CurrencyType::InGameCurrency) {
        Engine::Log::Error("???");
        return false;
    }
    std::optional<Framework::Decimal> owned = GetCurrencyNum(currencyName);
    if (!owned.has_value()) {
        return false;
    }
    if (type == CurrencyType::GameCurrency) {
        return *owned >= price;
    }
    return price.ToFloat() <= owned->ToFloat();
}

// Does not compare the balance with the price, so CheckEnough must have passed just before. False
// means that nothing was written.
bool UIBuyButton::SpendCurrency(const std::string& currencyName, const Framework::Decimal& price) {
    switch (GetCurrencyType(currencyName)) {
        case CurrencyType::GameCurrency: {
            std::optional<Framework::Decimal> owned = GetCurrencyNum(currencyName);
            if (!owned.has_value()) {
                return false;
            }
            // The remainder is cut to a whole number, so a fractional price costs the next full
            // unit: 100 minus 2.5 leaves 97.5, stored as 97.
            const std::int64_t left = Framework::Decimal::Truncate(*owned - price).ToInt64();
            // The save is not null here, since GetCurrencyNum has just read the balance from it.
            // The setting's reason goes along with the write.
            Common::GameSaveManager::CurrentSave()->SetValue(currencyName, left,
                                                             buyButtonSetting->reason);
            return true;
        }
        case CurrencyType::InGameCurrency: {
            std::optional<Framework::Decimal> owned = GetCurrencyNum(currencyName);
            if (!owned.has_value()) {
                return false;
            }
            const std::int64_t left = Framework::Decimal::Truncate(*owned - price).ToInt64();
            // The lookup needs no null check: GetCurrencyNum returned a value only because the
            // same lookup had just succeeded.
            RunCurrencies::Provided().attribute(currencyName)->SetValue(left);
            return true;
        }
        default:
            Engine::Log::Error("???");
            return false;
    }
}

void UIBuyButton::UpdateCurrencyButtonText(Event::EventArgs& /*args*/) {
    UpdateCurrencyButtonText();
}

void UIBuyButton::UpdateCurrencyButtonText() {
    // Both plates go off first, so each early return below leaves none showing; only a price that
    // is not covered turns one on again.
    ShowPlate(pbPricePlate, false);
    ShowPlate(pwtbPricePlate, false);
    if (!buyButtonSetting) {
        return;
    }
    const BuyButtonType type = buyButtonSetting->buttonType;
    // The other types show the fixed text that Setup wrote, which must not be overwritten here.
    if (type != BuyButtonType::GameCurrency && type != BuyButtonType::GameCurrencyWithText) {
        return;
    }
    const bool withText = type == BuyButtonType::GameCurrencyWithText;
    const Engine::Ref<Engine::Image>& icon = withText ? pwtbCurrencyIcon : pbCurrencyIcon;
    const Engine::Ref<Engine::Text>& label = withText ? pwtbCurrencyValue : pbText;

    // Once the main currency falls short and an alternative exists, the icon, price and colour all
    // switch to the alternative.
    const Target target = PayableCurrency();
    SetIcon(icon, target.name);
    std::optional<Framework::Decimal> owned = GetCurrencyNum(target.name);
    // An unreadable balance is shown as not enough. Testing it first avoids a second failed read
    // with its log entry.
    const bool enough = owned.has_value() && CheckEnough(target.name, target.price);
    const std::string_view code = enough ? kWhiteCode : kRedCode;
    if (!label) {
        return;
    }
    ShowPlate(withText ? pwtbPricePlate : pbPricePlate, !enough);
    // The label itself stays white; the red comes from the tag at the start of the text.
    label->SetColor(Engine::Color::White());

    const std::string price = Framework::NumberFormat::Format(target.price, "N0");
    std::string text = "<color=#" + std::string(code) + ">";
    bool priceOnly = false;
    // With a price of 50 and 20 owned, a listed currency shows "50" in red, while any other shows
    // "20" in red followed by " / 50" in white.
    for (std::string_view name : kPriceOnlyCurrencies) {
        priceOnly = priceOnly || name == target.name;
    }
    if (priceOnly) {
        text += price;
    } else {
        // A balance that could not be read is displayed as 0.
        text += Framework::NumberFormat::Format(owned.value_or(Framework::Decimal(0)), "N0");
        text += "<color=#" + std::string(kWhiteCode) + "> / " + price;
    }
    label->SetText(text);
}

// Availability comes first, so a blocked button neither pays nor runs its action, whatever its
// setting. The action is not always run from here: payments run it in PayAndRun and advertisements
// in OnADFinished.
void UIBuyButton::OnButtonClicked() {
    if (!m_buttonAvailable) {
        if (m_adInvalidHint.empty()) {
            Engine::Log::Info("Button is not available");
        } else {
            Dialog::DialogManager::SendToast(m_adInvalidHint);
        }
        return;
    }
    if (!buyButtonSetting) {
        Engine::Log::Error("UIBuyButton: pressed before it was set up");
        return;
    }
    switch (GetCurrencyType(buyButtonSetting->currencyName)) {
        // A free button: nothing is spent, so no refresh is sent.
        case CurrencyType::None:
            if (onClickCallback) {
                onClickCallback();
            }
            break;
        case CurrencyType::AD: {
            // The callback may come long after the press, so it holds a reference that turns null
            // with the button instead of a bare this pointer.
            Engine::Ref<UIBuyButton> self(this);
            std::function<void()> callback = [self] {
                if (UIBuyButton* button = self.Get()) {
                    button->OnADFinished();
                } else {
                    Engine::Log::Warning(
                        "UIBuyButton: advertisement finished after its button was gone");
                }
            };
            Bus::Send<Bus::ShowAD>(std::move(callback));
            break;
        }
        case CurrencyType::RealCurrency:
            if (buyButtonSetting->product_config == nullptr) {
                Engine::Log::Error("UIBuyButton: no product to grant for {0}",
                                   buyButtonSetting->currencyName);
                return;
            }
            buyButtonSetting->product_config->GetProduct();
            SendRefresh();
            break;
        case CurrencyType::GameCurrency:
        case CurrencyType::InGameCurrency: {
            const Target target = PayableCurrency();
            // Keeps an unreadable balance apart from one that is too low, so the player is not
            // told to get more of a currency that could not be read.
            if (!GetCurrencyNum(target.name).has_value()) {
                return;  // reported by GetCurrencyNum; nothing is spent, nothing runs
            }
            if (!CheckEnough(target.name, target.price)) {
                Dialog::DialogManager::SendToast(Localized("Common_CurrencyNotEnough"));
                return;
            }
            // The dialog needs both the button's own switch and an unticked shared flag; a tick on
            // one button silences the question on the others.
            if (!m_doubleCheckEnabled || m_noMoreDoubleCheck) {
                PayAndRun();
            } else {
                ShowDoubleCheck();
            }
            break;
        }
    }
}

// Chooses the currency again as well as checking it: if the main balance fell below its price
// while the dialog was open, an alternative in the setting is charged instead.
void UIBuyButton::PayAndRun() {
    if (!buyButtonSetting) {
        return;
    }
    // Checked again here: a confirmation accepted later must not spend what another press
    // has spent meanwhile.
    const Target target = PayableCurrency();
    if (!GetCurrencyNum(target.name).has_value()) {
        return;
    }
    if (!CheckEnough(target.name, target.price)) {
        Dialog::DialogManager::SendToast(Localized("Common_CurrencyNotEnough"));
        return;
    }
    if (!SpendCurrency(target.name, target.price)) {
        return;
    }
    // The action runs only after the money is gone, and the refresh is sent last so that the
    // prices also reflect what the action changed.
    if (onClickCallback) {
        onClickCallback();
    }
    SendRefresh();
}

// Returns at once, before the player has answered; the payment happens in the Confirm action.
void UIBuyButton::ShowDoubleCheck() {
    Engine::Ref<UIBuyButton> self(this);
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(
        Localized("Common_Cancel"), [](Dialog::UIDialog* dialog) { dialog->ClosePanel(); },
        ButtonColor::Red);
    buttons.emplace_back(
        Localized("Common_Confirm"),
        [self](Dialog::UIDialog* dialog) {
            // Only Confirm stores the tick; Cancel ignores it. The flag is static, so it is kept
            // even if the button has been destroyed and no payment follows.
            if (dialog->IsCheckboxEnable()) {
                m_noMoreDoubleCheck = true;
            }
            if (UIBuyButton* button = self.Get()) {
                button->PayAndRun();
            }
            // Closes the dialog whether or not the payment went through.
            dialog->ClosePanel();
        },
        ButtonColor::Green);
    // Nobody waits for the dialog, so the coroutine is detached and takes over the button list by
    // move.
    ShowDoubleCheckDialog(std::move(buttons)).Detach();
}

void UIBuyButton::OnADFinished() {
    Dialog::DialogManager::SendToast(Localized("Store_AdSuccess"));
    // Unlike a store purchase, an advertisement may come without a product; then only the action
    // runs.
    if (buyButtonSetting && buyButtonSetting->product_config != nullptr) {
        buyButtonSetting->product_config->GetProduct();
    }
    if (onClickCallback) {
        onClickCallback();
    }
    SendRefresh();
}

}  // namespace Quarn::BuyButton
