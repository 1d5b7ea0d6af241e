// UIProductList: the store page's list of products with their buy buttons.
#include "economy/store/UIProductList.h"

#include "economy/store/StoreManager.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Store {

using BuyButton::ButtonColor;
using BuyButton::BuyButtonSetting;
using Localization::QuarnLocalization;

// Fills the store rows and sells their products. Refresh runs at start, on enable and on each
// OnGetProduct event, and has SetupRow write the name, the button and its availability. The button
// carries a callback from SellSetting that ends in Sell, where the limit is tested again before
// the grant.
void UIProductList::OnStart() {
    subscriptions_.Add(Bus::Subscribe<Bus::OnGetProduct>(*Event::Dispatcher::Instance(), this,
                                                         &UIProductList::OnGetProduct));
    Refresh();
}

void UIProductList::OnEnable() {
    Refresh();
}

void UIProductList::OnDestroy() {
    subscriptions_.Clear();
}

void UIProductList::OnGetProduct(Event::EventArgs& /*args*/) {
    Refresh();
}

void UIProductList::Refresh() {
    for (Row& row : rows) {
        SetupRow(row);
    }
}

bool UIProductList::Sell(const IAPProductConfig& product) {
    if (!StoreManager::CanBuy(product)) {
        Dialog::DialogManager::SendToast(QuarnLocalization::Get("Store_SoldOut"));
        return false;
    }
    product.GetProduct();
    // Saving follows the grant so that the written save includes it. Without a keeper the product
    // is still granted and the result is still true.
    if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
        keeper->SaveGame();
    }
    return true;
}

BuyButtonSetting UIProductList::SellSetting(const IAPProductConfig* product, ButtonColor color,
                                            std::optional<std::string> description) {
    // The callback holds only the product pointer, not this component, so it does not depend on
    // the page still existing. The product itself must outlive the button.
    auto sell = [product] {
        if (product != nullptr) {
            Sell(*product);
        }
    };
    // A null product gets an empty id, so it takes the local purchase label and a callback that
    // does nothing.
    const std::string storeId = product != nullptr ? product->store_product_id : "";
    if (storeId == "AD") {
        return BuyButtonSetting(true, sell, color, std::move(description));
    }
    BuyButtonSetting setting(
        QuarnLocalization::Get(storeId == "FREE" ? "Common_Free" : "Store_LocalPurchase"), sell,
        color);
    if (description) {
        setting.buttonDescText = *description;
    }
    return setting;
}

void UIProductList::SetupRow(Row& row) {
    // A row without a product keeps whatever its widgets already show.
    if (row.product == nullptr) {
        return;
    }
    const IAPProductConfig* product = row.product;
    if (Engine::Text* name = row.name.Get()) {
        name->SetText(product->GetLocalizeName());
    }
    BuyButton::UIBuyButton* button = row.button.Get();
    if (button == nullptr) {
        return;
    }
    // No store takes payments here: the local stand-in grants at once.
    const bool paid = product->store_product_id != "AD" && product->store_product_id != "FREE";
    button->Setup(SellSetting(product, paid ? ButtonColor::Yellow : ButtonColor::Green));
    const bool available = StoreManager::CanBuy(*product);
    button->SetButtonAvailable(available, QuarnLocalization::Get("Store_SoldOut"));
}

}  // namespace Quarn::Store
