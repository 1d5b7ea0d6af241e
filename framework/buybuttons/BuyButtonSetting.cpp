/*
 * Turns a caller's way of paying into the fields a buy button works from: layout type, texts,
 * currency name and price. The constructors differ in what they are given, but every advertisement
 * path meets in SetupAdvertisement, so those buttons come out alike. A description that holds text
 * moves the layout to its ...WithText form. Nothing is paid or granted here; the action and the
 * product pointer are only stored.
 */
#include "framework/buybuttons/BuyButtonSetting.h"

#include <utility>

#include "engine/core/Log.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::BuyButton {

namespace {

std::string FreeText() {
    return Localization::QuarnLocalization::Get("Common_Free");
}

// An empty string counts the same as an absent one, so it cannot select a ...WithText layout or
// blank out the free text.
bool HasText(const std::optional<std::string>& text) {
    return text.has_value() && !text->empty();
}

}  // namespace

BuyButtonSetting::BuyButtonSetting(std::string buttonText, std::function<void()> onClickAction,
                                   ButtonColor buttonColor)
    : onClickAction(std::move(onClickAction)),
      buttonColor(buttonColor),
      buttonText(std::move(buttonText)) {}

BuyButtonSetting::BuyButtonSetting(std::string currencyName, Framework::Decimal price,
                                   std::string reason, std::function<void()> onClickAction,
                                   ButtonColor buttonColor, std::optional<std::string> buttonDesc,
                                   std::optional<std::string> alterCurrencyName,
                                   Framework::Decimal alterPrice)
    : currencyName(std::move(currencyName)), reason(std::move(reason)) {
    // The parameter of the same name was moved from in the initializer list, so the switch has to
    // read the member.
    switch (UIBuyButton::GetCurrencyType(this->currencyName)) {
        case CurrencyType::GameCurrency:
        case CurrencyType::InGameCurrency:
            currencyPrice = price;
            this->onClickAction = std::move(onClickAction);
            this->alterCurrencyName = std::move(alterCurrencyName);
            this->buttonColor = buttonColor;
            // Stays at -1 when the caller names no alternate price, which counts as none because
            // only amounts above 0 do.
            alterCurrencyPrice = alterPrice;
            buttonType = BuyButtonType::GameCurrency;
            if (HasText(buttonDesc)) {
                buttonType = BuyButtonType::GameCurrencyWithText;
                buttonDescText = std::move(*buttonDesc);
            }
            break;
        case CurrencyType::AD:
            this->onClickAction = std::move(onClickAction);
            this->buttonColor = buttonColor;
            // The price and the alternate currency are dropped here, since an advertisement has no
            // amount to charge.
            SetupAdvertisement(std::move(buttonDesc), std::nullopt);
            break;
        case CurrencyType::None:
        case CurrencyType::RealCurrency:
            // Name and reason are already stored, while action, price and layout keep their
            // defaults. A currency name that nothing else recognises counts as RealCurrency and so
            // ends here too.
            Engine::Log::Error("It should not happened.");
            break;
    }
}

BuyButtonSetting::BuyButtonSetting(bool isAd, std::function<void()> onClickAction,
                                   ButtonColor buttonColor, std::optional<std::string> buttonDesc,
                                   std::optional<std::string> overrideAdText) {
    if (!isAd) {
        Engine::Log::Error("廣告按鈕的建構式錯誤，請確認是否為廣告按鈕");
        return;
    }
    this->onClickAction = std::move(onClickAction);
    this->buttonColor = buttonColor;
    SetupAdvertisement(std::move(buttonDesc), overrideAdText);
}

BuyButtonSetting::BuyButtonSetting(const Store::IAPProductConfig* productConfig,
                                   ButtonColor buttonColor, std::optional<std::string> buttonDesc,
                                   std::optional<std::string> overrideAdText)
    : buttonColor(buttonColor), product_config(productConfig) {
    const std::string storeId = productConfig != nullptr ? productConfig->store_product_id : "";
    if (productConfig == nullptr) {
        // A missing product asset still gives a button that cannot grant anything; the press
        // reports it instead of crashing.
        Engine::Log::Error("BuyButtonSetting: no product for a product button");
    }
    // The product pointer was set in the initializer list, so an advertisement button made here
    // still knows what to grant.
    if (storeId == "AD") {
        SetupAdvertisement(std::move(buttonDesc), overrideAdText);
        return;
    }
    // Free products and a null product take this route as well; a null one has an empty store id
    // and therefore no price text.
    currencyName = "RealCurrency";
    // The platform store gives no price text here; a paid product shows none.
    buttonText = storeId == "FREE" ? FreeText() : std::string();
    buttonType = BuyButtonType::RealCurrency;
    if (HasText(buttonDesc)) {
        buttonType = BuyButtonType::RealCurrencyWithText;
        buttonDescText = std::move(*buttonDesc);
    }
}

// The two texts go to different places: overrideAdText replaces the free text, buttonDesc becomes
// the action text. With buttonDesc "Draw" and no override, the button reads the free text plus
// "Draw" and has type AdvertisementWithText (6).
void BuyButtonSetting::SetupAdvertisement(std::optional<std::string> buttonDesc,
                                          const std::optional<std::string>& overrideAdText) {
    currencyName = "AD";
    buttonText = HasText(overrideAdText) ? *overrideAdText : FreeText();
    buttonType = BuyButtonType::Advertisement;
    if (HasText(buttonDesc)) {
        buttonType = BuyButtonType::AdvertisementWithText;
        buttonDescText = std::move(*buttonDesc);
    }
}

}  // namespace Quarn::BuyButton
