// StoreManager: the store's product catalogue and the month card's expiry.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "economy/store/BlackMarketConfig.h"
#include "economy/store/StaminaSaleConfig.h"
#include "framework/buybuttons/IAPProductConfig.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Quarn::Game {
class TableSource;
}

namespace Quarn::Store {

/// One VIP card as authored: its key (a save field, or "Card_Free"), its product's key (empty
/// for none) and its daily gift.
struct VipCardData {
    std::string cardKey;
    std::string productKey;
    std::vector<IAPProductConfig::ItemInfo> dailyGift;
};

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

    /// The black markets ("config/black_market.json"), in their authored order.
    const std::vector<Lobby::BlackMarketConfig>& BlackMarketConfigs() const {
        return m_blackMarketConfig;
    }
    /// The market of that name; null when none has it.
    const Lobby::BlackMarketConfig* GetBlackMarket(std::string_view name) const;
    /// The stamina offers paid by advertisement, by gems and for nothing
    /// ("config/stamina_offers.json").
    const StaminaSaleConfig& AdStaminaConfig() const { return m_adStaminaConfig; }
    const StaminaSaleConfig& GemStaminaConfig() const { return m_gemStaminaConfig; }
    const StaminaSaleConfig& FreeStaminaConfig() const { return m_freeStaminaConfig; }
    /// The VIP cards, in the panel's order.
    const std::vector<VipCardData>& VipCards() const { return m_vipCards; }
    /// Replaces the markets and stamina offers with a document's ("markets" and
    /// "staminaOffers" {"ad", "gem", "free"}; the creation step's reader; tests).
    void LoadShop(const nlohmann::ordered_json& document, Game::TableSource& source);

    /// The packs sold per period ("Daily", "Weekly", "Monthly"), in their cells' order.
    const std::vector<const IAPProductConfig*>& PackList(std::string_view period) const;
    /// The products the lobby's pack button advertises, in order of preference.
    const std::vector<const IAPProductConfig*>& PackButtonProducts() const {
        return m_packButtonList;
    }

    /// Replaces the catalogue with a document's (the creation step's reader; tests).
    void LoadCatalogue(const nlohmann::ordered_json& document, Game::TableSource& source);

    /// "OnGetProduct" [product key]: a month card converts its days into the expiry.
    void OnGetProduct(Event::EventArgs& args);

private:
    void ReadCatalogueFile();
    void ReadShopFile();
    std::vector<const IAPProductConfig*> ResolveKeys(const nlohmann::ordered_json& document,
                                                     std::string_view listName,
                                                     Game::TableSource& source) const;

    ProductList m_allProductList;
    std::vector<const IAPProductConfig*> m_gemProductList;
    std::vector<const IAPProductConfig*> m_shopProductList;
    std::vector<std::pair<std::string, std::vector<const IAPProductConfig*>>> m_packLists;
    std::vector<const IAPProductConfig*> m_packButtonList;
    std::vector<Lobby::BlackMarketConfig> m_blackMarketConfig;
    std::vector<VipCardData> m_vipCards;
    StaminaSaleConfig m_adStaminaConfig;
    StaminaSaleConfig m_gemStaminaConfig;
    StaminaSaleConfig m_freeStaminaConfig;
    // Catalogues replaced by a later load stay alive: buttons may still point into them.
    std::vector<ProductList> m_retired;

    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Store
