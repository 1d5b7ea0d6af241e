// CurrencyType: what a currency name pays with.
#pragma once

#include <cstdint>

namespace Quarn::BuyButton {

/// The kind of a price's currency, decided by its name alone (UIBuyButton::GetCurrencyType).
enum class CurrencyType : std::int32_t {
    None = 0,            ///< no name: the button only acts
    AD = 1,              ///< "AD": a rewarded advertisement
    RealCurrency = 2,    ///< "RealCurrency" and every name nothing else takes: a store product
    GameCurrency = 3,    ///< a field of the save record
    InGameCurrency = 4,  ///< a field of the run's hero sheet
};

/// The enumerator's name ("GameCurrency"); "Unknown" outside the list.
const char* ToString(CurrencyType type);

}  // namespace Quarn::BuyButton
