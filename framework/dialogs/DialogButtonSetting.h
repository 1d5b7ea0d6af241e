// DialogButtonSetting: a buy button setting whose action receives the dialog showing it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/buybuttons/BuyButtonSetting.h"

namespace Quarn::Dialog {

class UIDialog;

/// One button of a dialog. It is a buy button setting without a plain click action: the dialog
/// that shows it puts in its place a call of onDialogClickAction with itself, so the button's
/// own handling (payment, advertisement, confirmation) runs first and the caller's action ends
/// it, usually by closing the dialog. A setting without a dialog action is shown unavailable.
class DialogButtonSetting : public BuyButton::BuyButtonSetting {
public:
    /// The caller's action, given the dialog that shows the button; may be empty.
    std::function<void(UIDialog*)> onDialogClickAction;

    /// A plain text button.
    DialogButtonSetting(std::string buttonText, std::function<void(UIDialog*)> onClickAction,
                        BuyButton::ButtonColor buttonColor);
    /// A plain text button from a literal (a literal would otherwise pick the advertisement
    /// form, a pointer converting to bool before a text).
    DialogButtonSetting(const char* buttonText, std::function<void(UIDialog*)> onClickAction,
                        BuyButton::ButtonColor buttonColor);
    /// A button priced in a currency (no alternate currency).
    DialogButtonSetting(std::string currencyName, Framework::Decimal price, std::string reason,
                        std::function<void(UIDialog*)> onClickAction,
                        BuyButton::ButtonColor buttonColor,
                        std::optional<std::string> buttonDesc = std::nullopt);
    /// An advertisement button.
    DialogButtonSetting(bool isAd, std::function<void(UIDialog*)> onClickAction,
                        BuyButton::ButtonColor buttonColor,
                        std::optional<std::string> buttonDesc = std::nullopt,
                        std::optional<std::string> overrideAdText = std::nullopt);
};

}  // namespace Quarn::Dialog
