/*
 * Names a layout value through a switch with no default case, which lets compilers that check enum
 * switches report an enumerator left out; a number cast from outside the list falls through to
 * "Unknown".
 */
#include "framework/buybuttons/BuyButtonType.h"

namespace Quarn::BuyButton {

const char* ToString(BuyButtonType type) {
    switch (type) {
        case BuyButtonType::Normal:
            return "Normal";
        case BuyButtonType::GameCurrency:
            return "GameCurrency";
        case BuyButtonType::RealCurrency:
            return "RealCurrency";
        case BuyButtonType::Advertisement:
            return "Advertisement";
        case BuyButtonType::GameCurrencyWithText:
            return "GameCurrencyWithText";
        case BuyButtonType::RealCurrencyWithText:
            return "RealCurrencyWithText";
        case BuyButtonType::AdvertisementWithText:
            return "AdvertisementWithText";
    }
    return "Unknown";
}

}  // namespace Quarn::BuyButton
