// UIProductList: the store page's list of products with their buy buttons.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"

namespace Quarn::Store {

/// One row per product of the catalogue's store list: its name and a button that pays for it
/// (nothing, an advertisement, or the local purchase stand-in, which takes no money) and then
/// grants it. The limit is checked again when the payment has completed, so a product pays
/// within its limit however often it is pressed or the page is shown; a product at its limit
/// is shown sold out. The rows follow every grant ("OnGetProduct").
class UIProductList : public Engine::Component {
public:
    struct Row {
        const IAPProductConfig* product = nullptr;
        Engine::Ref<Engine::Text> name;
        Engine::Ref<BuyButton::UIBuyButton> button;
    };
    /// Set by the page's builder.
    std::vector<Row> rows;

    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// Sets every row up again.
    void Refresh();
    void OnGetProduct(Event::EventArgs& args);
    /// Grants the product when its limit still allows it, and writes the save with the grant;
    /// false (with a toast) otherwise.
    static bool Sell(const IAPProductConfig& product);
    /// The button setting that sells the product: an advertisement for "AD", "Common_Free" for
    /// "FREE", else the local purchase stand-in (which takes no money); each grants through
    /// Sell once paid, so the limit is checked when the reward arrives.
    static BuyButton::BuyButtonSetting SellSetting(const IAPProductConfig* product,
                                                   BuyButton::ButtonColor color,
                                                   std::optional<std::string> description = {});

private:
    void SetupRow(Row& row);
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Store
