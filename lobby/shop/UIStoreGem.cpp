// UIStoreGem: one gem offer of the store page.
#include "lobby/shop/UIStoreGem.h"

#include <fmt/format.h>

#include "economy/store/UIProductList.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/NumberFormat.h"
#include "lobby/shop/ShopCommon.h"

namespace Quarn::Store {

using BuyButton::ButtonColor;
using Localization::QuarnLocalization;

// Fills one gem offer cell with the texts and product it is given. Setup makes the button
// available without regard to daily limits, so UpdatePurchaseTimes has to come after it for a
// limited offer. HideBonus serves both Setup and callers that withdraw the bonus later. Each
// missing label, object or button is skipped on its own.
void UIStoreGem::Setup(const std::string& name, const Framework::Decimal& amount,
                       const std::optional<std::string>& bonusText,
                       const IAPProductConfig* productConfig) {
    if (BuyButton::UIBuyButton* button = buyButton.Get()) {
        button->Setup(UIProductList::SellSetting(productConfig, ButtonColor::Green));
        button->SetButtonAvailable(true, std::nullopt);
    }
    if (Engine::Text* label = gemName.Get()) {
        label->SetText(name);
    }
    if (Engine::Text* label = gemAmount.Get()) {
        label->SetText(Framework::NumberFormat::Format(amount, "N0"));
    }
    // A missing text and an empty one both mean that there is no bonus.
    if (!bonusText || bonusText->empty()) {
        HideBonus();
    } else {
        if (Engine::SceneObject* bonus = firstPurchaseObj.Get()) {
            bonus->SetActive(true);
        }
        if (Engine::Text* label = firstPurchaseText.Get()) {
            label->SetText(*bonusText);
        }
    }
    // The null test comes first because a cell may be set up without a product. An advertisement
    // offer disappears while advertisements are disabled.
    if (productConfig != nullptr && productConfig->store_product_id == "AD" &&
        !Lobby::Shop::IsAdEnabled()) {
        GetSceneObject().SetActive(false);
    }
}

void UIStoreGem::HideBonus() {
    if (Engine::SceneObject* bonus = firstPurchaseObj.Get()) {
        bonus->SetActive(false);
    }
}

void UIStoreGem::UpdatePurchaseTimes(int currentTimes, int maxTimes) {
    BuyButton::UIBuyButton* button = buyButton.Get();
    if (button == nullptr) {
        return;
    }
    // With 1 of 3 purchases made the button is green and reads "(2/3)"; with 3 of 3 it is grey,
    // reads "(0/3)" and is unavailable.
    const bool left = currentTimes < maxTimes;
    button->UpdateColor(left ? ButtonColor::Green : ButtonColor::Gray);
    button->UpdateButtonText(fmt::format("({}/{})", maxTimes - currentTimes, maxTimes));
    button->SetButtonAvailable(left, QuarnLocalization::Get("Store_OutOfDailyTimes"));
}

}  // namespace Quarn::Store
