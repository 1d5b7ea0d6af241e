// BuyButtonType: the layout a buy button shows.
#pragma once

#include <cstdint>

namespace Quarn::BuyButton {

/// The layout of a button. A description text turns GameCurrency, RealCurrency and
/// Advertisement into their ...WithText form (value + 3).
enum class BuyButtonType : std::int32_t {
    Normal = 0,                 ///< text only
    GameCurrency = 1,           ///< currency icon and price
    RealCurrency = 2,           ///< price text only (store product)
    Advertisement = 3,          ///< advertisement icon and a text
    GameCurrencyWithText = 4,   ///< currency icon, price and an action text
    RealCurrencyWithText = 5,   ///< price text and an action text
    AdvertisementWithText = 6,  ///< advertisement icon, a text and an action text
};

/// The ...WithText form of a type that has one (the type itself otherwise).
constexpr BuyButtonType WithText(BuyButtonType type) {
    switch (type) {
        case BuyButtonType::GameCurrency:
        case BuyButtonType::RealCurrency:
        case BuyButtonType::Advertisement:
            return static_cast<BuyButtonType>(static_cast<std::int32_t>(type) + 3);
        default:
            return type;
    }
}

/// The enumerator's name ("Advertisement"); "Unknown" outside the list.
const char* ToString(BuyButtonType type);

}  // namespace Quarn::BuyButton
