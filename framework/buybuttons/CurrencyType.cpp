/*
 * Gives a currency kind its name as a string literal, which callers must not free; values outside
 * the enumerators leave the switch and yield "Unknown".
 */
#include "framework/buybuttons/CurrencyType.h"

namespace Quarn::BuyButton {

const char* ToString(CurrencyType type) {
    switch (type) {
        case CurrencyType::None:
            return "None";
        case CurrencyType::AD:
            return "AD";
        case CurrencyType::RealCurrency:
            return "RealCurrency";
        case CurrencyType::GameCurrency:
            return "GameCurrency";
        case CurrencyType::InGameCurrency:
            return "InGameCurrency";
    }
    return "Unknown";
}

}  // namespace Quarn::BuyButton
