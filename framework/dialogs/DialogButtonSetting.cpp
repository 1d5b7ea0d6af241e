// DialogButtonSetting: a buy button setting whose action receives the dialog showing it.
#include "framework/dialogs/DialogButtonSetting.h"

#include <utility>

namespace Quarn::Dialog {

// Turns a caller's action that takes the dialog into a buy button setting. Each constructor hands
// the base class its texts, price and colour with a null click action and keeps the caller's
// action in onDialogClickAction. The dialog later fills the empty place, so a setting is only
// complete once a dialog has set it up.
DialogButtonSetting::DialogButtonSetting(std::string buttonText,
                                         std::function<void(UIDialog*)> onClickAction,
                                         BuyButton::ButtonColor buttonColor)
    : BuyButtonSetting(std::move(buttonText), nullptr, buttonColor),
      onDialogClickAction(std::move(onClickAction)) {}

// Delegates to the string form. The null check comes first because building a std::string from a
// null pointer is undefined; null becomes an empty text.
DialogButtonSetting::DialogButtonSetting(const char* buttonText,
                                         std::function<void(UIDialog*)> onClickAction,
                                         BuyButton::ButtonColor buttonColor)
    : DialogButtonSetting(std::string(buttonText != nullptr ? buttonText : ""),
                          std::move(onClickAction), buttonColor) {}

// The price and reason go to the base class, while the action stays here: the base gets nullptr
// for it, as in the other forms.
DialogButtonSetting::DialogButtonSetting(std::string currencyName, Framework::Decimal price,
                                         std::string reason,
                                         std::function<void(UIDialog*)> onClickAction,
                                         BuyButton::ButtonColor buttonColor,
                                         std::optional<std::string> buttonDesc)
    : BuyButtonSetting(std::move(currencyName), price, std::move(reason), nullptr, buttonColor,
                       std::move(buttonDesc), std::nullopt, Framework::Decimal(-1)),
      onDialogClickAction(std::move(onClickAction)) {}

DialogButtonSetting::DialogButtonSetting(bool isAd, std::function<void(UIDialog*)> onClickAction,
                                         BuyButton::ButtonColor buttonColor,
                                         std::optional<std::string> buttonDesc,
                                         std::optional<std::string> overrideAdText)
    : BuyButtonSetting(isAd, nullptr, buttonColor, std::move(buttonDesc),
                       std::move(overrideAdText)),
      onDialogClickAction(std::move(onClickAction)) {}

}  // namespace Quarn::Dialog
