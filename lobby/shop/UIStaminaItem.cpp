// UIStaminaItem: one row of the stamina offers.
#include "lobby/shop/UIStaminaItem.h"

#include <fmt/format.h>

#include "economy/store/StaminaSaleConfig.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/items/UIItem.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Lobby {

using BuyButton::ButtonColor;
using BuyButton::BuyButtonSetting;
using Localization::QuarnLocalization;

// Fills one stamina offer row with its item, its buy button and the count of purchases left. Setup
// picks the button's form from currencyType and then passes the count to UpdateRemainingCount,
// which writes it and lets SetInteractable colour and enable the button. The button has to be set
// up first, so that its availability is applied to the new setting. A change of the count alone
// needs only UpdateRemainingCount.
void UIStaminaItem::Setup(const Common::QuarnItem& item, int remainTimes, int maxCount,
                          const std::string& currencyType, const std::vector<std::int32_t>& price,
                          std::function<void()> onClickBuy) {
    if (Common::UIItem* view = uiItem.Get()) {
        view->Setup(item);
    }
    if (BuyButton::UIBuyButton* button = actionButton.Get()) {
        if (currencyType == "FREE") {
            button->Setup(BuyButtonSetting(QuarnLocalization::Get("Common_Get"),
                                           std::move(onClickBuy), ButtonColor::Green));
        } else if (currencyType == "AD") {
            button->Setup(BuyButtonSetting(true, std::move(onClickBuy), ButtonColor::Green,
                                           std::nullopt, QuarnLocalization::Get("Common_Free")));
        } else {
            // A temporary config carries just the price list, so the choice of price stays with
            // PriceAt.
            Store::StaminaSaleConfig offer;
            offer.price = price;
            // Purchases already made, counted from zero: with a maximum of 5 and 3 remaining it is
            // 2, which selects PriceAt(2) and the reason "BuyStamina_2".
            const int count = maxCount - remainTimes;
            button->Setup(BuyButtonSetting(currencyType, Framework::Decimal(offer.PriceAt(count)),
                                           fmt::format("BuyStamina_{}", count),
                                           std::move(onClickBuy), ButtonColor::Green));
        }
    }
    UpdateRemainingCount(remainTimes);
}

void UIStaminaItem::UpdateRemainingCount(int remainingCount) {
    if (Engine::Text* label = remainingCountText.Get()) {
        label->SetText(fmt::format("{}: {}", QuarnLocalization::Get("Common_DailyRemainTimes"),
                                   remainingCount));
    }
    // Zero and negative counts both disable the button.
    SetInteractable(remainingCount > 0);
}

void UIStaminaItem::SetInteractable(bool interactable) {
    BuyButton::UIBuyButton* button = actionButton.Get();
    if (button == nullptr) {
        return;
    }
    button->UpdateColor(interactable ? ButtonColor::Green : ButtonColor::Gray);
    button->SetButtonAvailable(interactable, QuarnLocalization::Get("Store_OutOfDailyTimes"));
}

}  // namespace Quarn::Lobby
