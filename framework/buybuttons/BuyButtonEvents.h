// BuyButtonEvents: the bus events of the draws bought through buy buttons.
#pragma once

#include <memory>
#include <vector>

#include "framework/events/BusEvents.h"
#include "framework/save/QuarnItem.h"

namespace Quarn::BuyButton {
class BuyButtonSetting;
}
namespace Quarn::Store {
class IAPProductConfig;
}

namespace Quarn::Bus {

using ItemList = std::vector<std::shared_ptr<Common::QuarnItem>>;

// clang-format off
/// A draw's result: the button to buy the same draw again, the button to buy the larger one
/// (each null when the store offers none) and the items drawn. The settings live only during
/// the dispatch: a listener that keeps one copies it.
QUARN_BUS_EVENT(DrawCard, const BuyButton::BuyButtonSetting*, const BuyButton::BuyButtonSetting*,
                ItemList)
QUARN_BUS_EVENT(DrawPet, const BuyButton::BuyButtonSetting*, const BuyButton::BuyButtonSetting*,
                ItemList)
/// The pack to offer in the sale-pack panel.
QUARN_BUS_EVENT(OpenSalePack, const Store::IAPProductConfig*)
// clang-format on

}  // namespace Quarn::Bus
