// BuyButtonSetting: what one buy button pays with, shows and does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "framework/buybuttons/ButtonColor.h"
#include "framework/buybuttons/BuyButtonType.h"
#include "framework/values/Decimal.h"

namespace Quarn::Store {
class IAPProductConfig;
}

namespace Quarn::BuyButton {

/// The configuration of one UIBuyButton: the caller's action (run only after payment), the
/// colour, the layout, the texts, the currency and price, an optional alternate currency used
/// when the main one is short, the store product it grants, and the reason recorded when a
/// save currency is spent. A currency is named by a save field name, a run sheet field name
/// ("InGameGold"), "AD" or "RealCurrency".
///
/// The constructors classify the currency once; a constructor used with the wrong kind of
/// currency logs a console error and leaves an empty Normal setting that is not meant to be
/// pressed. A plain value: copyable; the dialog button setting derives from it.
class BuyButtonSetting {
public:
    std::function<void()> onClickAction;
    ButtonColor buttonColor = ButtonColor::Yellow;
    BuyButtonType buttonType = BuyButtonType::Normal;
    std::string buttonText;
    std::string buttonDescText;
    std::string currencyName;
    Framework::Decimal currencyPrice;
    /// The product granted by this button (not owned: product assets outlive their buttons).
    const Store::IAPProductConfig* product_config = nullptr;
    std::optional<std::string> alterCurrencyName;
    /// Counts only when above 0.
    Framework::Decimal alterCurrencyPrice;
    std::string reason;

    /// A Normal text button.
    BuyButtonSetting(std::string buttonText, std::function<void()> onClickAction,
                     ButtonColor buttonColor);
    /// The same for a literal text (which would otherwise pick the advertisement constructor
    /// through the pointer-to-bool conversion).
    BuyButtonSetting(const char* buttonText, std::function<void()> onClickAction,
                     ButtonColor buttonColor)
        : BuyButtonSetting(std::string(buttonText), std::move(onClickAction), buttonColor) {}
    /// A button priced in a save or run currency (or "AD"), with an optional action text and
    /// alternate currency; "RealCurrency" or no currency logs "It should not happened.".
    BuyButtonSetting(std::string currencyName, Framework::Decimal price, std::string reason,
                     std::function<void()> onClickAction, ButtonColor buttonColor,
                     std::optional<std::string> buttonDesc = std::nullopt,
                     std::optional<std::string> alterCurrencyName = std::nullopt,
                     Framework::Decimal alterPrice = Framework::Decimal(-1));
    /// An advertisement button; isAd false logs a console error and gives an empty setting.
    BuyButtonSetting(bool isAd, std::function<void()> onClickAction, ButtonColor buttonColor,
                     std::optional<std::string> buttonDesc = std::nullopt,
                     std::optional<std::string> overrideAdText = std::nullopt);
    /// A button that grants a store product: by advertisement when its store id is "AD", else
    /// as a store product ("FREE" shows the free text).
    BuyButtonSetting(const Store::IAPProductConfig* productConfig, ButtonColor buttonColor,
                     std::optional<std::string> buttonDesc = std::nullopt,
                     std::optional<std::string> overrideAdText = std::nullopt);

    BuyButtonSetting(const BuyButtonSetting&) = default;
    BuyButtonSetting(BuyButtonSetting&&) = default;
    BuyButtonSetting& operator=(const BuyButtonSetting&) = default;
    BuyButtonSetting& operator=(BuyButtonSetting&&) = default;
    virtual ~BuyButtonSetting() = default;

private:
    void SetupAdvertisement(std::optional<std::string> buttonDesc,
                            const std::optional<std::string>& overrideAdText);
};

}  // namespace Quarn::BuyButton
