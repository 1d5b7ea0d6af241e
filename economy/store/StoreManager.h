// StoreManager: the store's product catalogue and the month card's expiry.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Quarn::Game {
class TableSource;
}

namespace Quarn::Store {

/// The app-wide catalogue of every product the game gives (free and advertisement gifts, gem
/// offers, packs, the month and lifetime cards), read once from the data folder's
/// "config/store_products.json" when the manager is made. Products are granted only through
/// IAPProductConfig::GetProduct (the buy button calls it after payment); GrantProduct is the
/// short road for code that holds only a key.
///
/// It also hears "OnGetProduct" and turns the days a month card granted into "Card_Month" into
/// the card's expiry. Products live as long as the manager and are never reloaded, so the
/// pointers handed out stay valid for the app's life. Main thread only.
class StoreManager : public Framework::GlobalSingleton<StoreManager> {
public:
    using ProductList = std::vector<std::unique_ptr<const IAPProductConfig>>;

    /// Reads the catalogue and subscribes "OnGetProduct".
    void OnCreate() override;
    /// Unsubscribes while the bus still exists.
    void OnDestroy() override;

    /// The first product with that key; null when none has it.
    const IAPProductConfig* GetProductConfig(std::string_view quarnProductKey) const;
    /// Grants the product of that key (IAPProductConfig::GetProduct); false, with a console
    /// error, when no product has the key. Checks no limit: callers sell, this only grants.
    bool GrantProduct(std::string_view quarnProductKey) const;
    /// Whether the product's limit allows one more purchase now (no limit, or fewer purchases
    /// in its period than limitTime).
    static bool CanBuy(const IAPProductConfig& product);

    /// Every product, in catalogue order.
    const ProductList& AllProducts() const { return m_allProductList; }
    /// The gem offers, in the order of the store's gem cells.
    const std::vector<const IAPProductConfig*>& GemDatas() const { return m_gemProductList; }
    /// The products the store page lists, in its order.
    const std::vector<const IAPProductConfig*>& ShopProducts() const { return m_shopProductList; }

    /// Replaces the catalogue with a document's (the creation step's reader; tests).
    void LoadCatalogue(const nlohmann::ordered_json& document, Game::TableSource& source);

    /// "OnGetProduct" [product key]: a month card converts its days into the expiry.
    void OnGetProduct(Event::EventArgs& args);

private:
    void ReadCatalogueFile();
    std::vector<const IAPProductConfig*> ResolveKeys(const nlohmann::ordered_json& document,
                                                     std::string_view listName,
                                                     Game::TableSource& source) const;

    ProductList m_allProductList;
    std::vector<const IAPProductConfig*> m_gemProductList;
    std::vector<const IAPProductConfig*> m_shopProductList;
    // Catalogues replaced by a later load stay alive: buttons may still point into them.
    std::vector<ProductList> m_retired;

    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Store
