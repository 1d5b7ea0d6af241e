// StoreManager: the store's product catalogue and the month card's expiry.
#include "economy/store/StoreManager.h"

#include <algorithm>
#include <any>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/clock/TimeManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/tables/RowReader.h"
#include "framework/tables/TableSource.h"
#include "framework/vocab/LogEnums.h"

namespace Quarn::Store {

namespace {

// Loads two JSON files into the product catalogue and the shop lists, answers lookups by key or
// name, and turns bought month card days into an expiry time. OnCreate reads both files through
// ReadDataFile, which hands the parsed document to LoadCatalogue or LoadShop. The manager owns the
// products in m_allProductList; the gem, shop, pack and button lists hold plain pointers into it,
// so they are resolved again after each catalogue load. OnGetProduct works on the current save,
// not on the catalogue.
constexpr const char* kCatalogueFile = "config/store_products.json";
constexpr const char* kShopFile = "config/shop.json";
constexpr std::int64_t kSecondsPerDay = 86400;

}  // namespace

// Both reads finish before the event is subscribed. A file that cannot be opened or parsed is
// logged and leaves its lists empty, and creation still goes on.
void StoreManager::OnCreate() {
    GlobalSingleton::OnCreate();
    ReadCatalogueFile();
    ReadShopFile();
    subscriptions_.Add(Bus::Subscribe<Bus::OnGetProduct>(*Event::Dispatcher::Instance(), this,
                                                         &StoreManager::OnGetProduct));
}

void StoreManager::OnDestroy() {
    subscriptions_.Clear();
}

namespace {

/// Reads a data file into load; a missing or broken file is a console error (what says what
/// the store then lacks) and loads nothing.
template <class Load>
void ReadDataFile(const char* relative, const char* what, Load load) {
    Engine::World* world = Framework::SingletonWorld::Get();
    // A missing world and a missing data folder end in the same null, so one check covers both.
    const Engine::DataFolder* data =
        world != nullptr ? world->Systems().Find<Engine::DataFolder>() : nullptr;
    if (data == nullptr) {
        Engine::Log::Error("StoreManager: no data folder; {}", what);
        return;
    }
    const auto path = data->Root() / relative;
    Game::TableSource source(path.string());
    try {
        std::ifstream file(path);
        if (!file) {
            Engine::Log::Error("StoreManager: cannot read {}; {}", path.string(), what);
            return;
        }
        // Parsing and load both run inside the try, so a standard exception thrown by either one
        // is logged here instead of escaping from OnCreate.
        load(nlohmann::ordered_json::parse(file), source);
    } catch (const std::exception& error) {
        Engine::Log::Error("StoreManager: {} cannot be read ({}); {}", path.string(), error.what(),
                           what);
    }
}

}  // namespace

void StoreManager::ReadCatalogueFile() {
    ReadDataFile(kCatalogueFile, "the store has no products",
                 [this](const nlohmann::ordered_json& document, Game::TableSource& source) {
                     LoadCatalogue(document, source);
                 });
}

void StoreManager::ReadShopFile() {
    ReadDataFile(kShopFile, "there is no black market and no stamina offer",
                 [this](const nlohmann::ordered_json& document, Game::TableSource& source) {
                     LoadShop(document, source);
                 });
}

void StoreManager::LoadShop(const nlohmann::ordered_json& document, Game::TableSource& source) {
    // Cleared first so that a second load replaces the markets instead of adding to them; a
    // document without a market array therefore leaves none.
    m_blackMarketConfig.clear();
    if (document.is_object() && document.contains("markets") && document["markets"].is_array()) {
        for (const nlohmann::ordered_json& market : document["markets"]) {
            m_blackMarketConfig.push_back(Lobby::BlackMarketConfig::Load(market, source));
        }
    } else {
        source.Warn("markets", "no black market is listed");
    }
    const auto offer = [&document, &source](const char* name) {
        // Each contains test must come before the matching operator[], because indexing a const
        // JSON object with a key it lacks is undefined behaviour. A missing offer becomes a
        // default one, with amount 0, daily limit 0 and an empty price list.
        if (!document.is_object() || !document.contains("staminaOffers") ||
            !document["staminaOffers"].contains(name)) {
            source.Warn("staminaOffers", std::string("has no offer ") + name);
            return StaminaSaleConfig{};
        }
        return StaminaSaleConfig::Load(document["staminaOffers"][name], source);
    };
    m_vipCards.clear();
    // The card list is wrapped in an object of its own, so the row reader finds a "vipCards" entry
    // even when the document has none or is not an object; an empty array then yields no cards.
    const nlohmann::ordered_json cards = {
        {"vipCards", document.is_object() && document.contains("vipCards")
                         ? document["vipCards"]
                         : nlohmann::ordered_json::array()}};
    Game::RowReader root(cards, "", source);
    root.ReadRows("vipCards", [this](Game::RowReader& row) {
        VipCardData card;
        row.Read("cardKey", card.cardKey).Read("productKey", card.productKey);
        row.ReadRows("dailyGift", [&card](Game::RowReader& gift) {
            IAPProductConfig::ItemInfo info;
            gift.Read("itemKey", info.itemKey).Read("ItemAmount", info.ItemAmount);
            card.dailyGift.push_back(std::move(info));
        });
        m_vipCards.push_back(std::move(card));
    });
    m_adStaminaConfig = offer("ad");
    m_gemStaminaConfig = offer("gem");
    m_freeStaminaConfig = offer("free");
}

// The result points into m_blackMarketConfig, so it holds only until the next LoadShop clears that
// vector. Names are compared exactly, and the first match wins.
const Lobby::BlackMarketConfig* StoreManager::GetBlackMarket(std::string_view name) const {
    for (const Lobby::BlackMarketConfig& market : m_blackMarketConfig) {
        if (market.BlackMarketName() == name) {
            return &market;
        }
    }
    return nullptr;
}

void StoreManager::LoadCatalogue(const nlohmann::ordered_json& document,
                                 Game::TableSource& source) {
    // The new list is built apart from the current one, so an exception while reading a product
    // leaves the old catalogue and the lists pointing into it untouched.
    ProductList products;
    if (document.is_object() && document.contains("products") && document["products"].is_array()) {
        for (const nlohmann::ordered_json& row : document["products"]) {
            if (!row.is_object()) {
                source.Warn("products", "a product that is not an object is skipped");
                continue;
            }
            auto product = std::make_unique<IAPProductConfig>(IAPProductConfig::Load(row, source));
            // The key is the only handle that GetProductConfig and the named lists have on a
            // product, so one without it could not be looked up.
            if (product->quarn_product_key.empty()) {
                source.Warn("products", "a product without a key is skipped");
                continue;
            }
            products.push_back(std::move(product));
        }
    } else {
        source.Error("products", "the catalogue has no product list");
    }
    // Moving the vector moves only the owning pointers; the products keep their addresses, so
    // pointers handed out earlier stay valid. The empty check keeps the first load from retiring
    // an empty list.
    if (!m_allProductList.empty()) {
        m_retired.push_back(std::move(m_allProductList));
    }
    // This must come before the ResolveKeys calls, which look keys up in m_allProductList;
    // resolved earlier, the lists would miss the new products.
    m_allProductList = std::move(products);
    m_gemProductList = ResolveKeys(document, "gemProducts", source);
    m_shopProductList = ResolveKeys(document, "shopProducts", source);
    m_packButtonList = ResolveKeys(document, "packButton", source);
    m_packLists.clear();
    if (document.is_object() && document.contains("packs") && document["packs"].is_object()) {
        for (const auto& [period, keys] : document["packs"].items()) {
            // ResolveKeys expects a list under a name in a document, so each period is wrapped as
            // a one-entry object. The period name then also appears in its warnings.
            nlohmann::ordered_json one = {{period, keys}};
            m_packLists.emplace_back(period, ResolveKeys(one, period, source));
        }
    }
}

const std::vector<const IAPProductConfig*>& StoreManager::PackList(std::string_view period) const {
    // A static empty list lets an unknown period return a reference that outlives the call.
    static const std::vector<const IAPProductConfig*> kNone;
    for (const auto& [name, list] : m_packLists) {
        if (name == period) {
            return list;
        }
    }
    return kNone;
}

// Turns a list of key strings into product pointers, keeping the authored order. Entries that are
// not strings or match no product are warned about and left out, so the result can be shorter than
// the list but never holds null. A key listed twice appears twice.
std::vector<const IAPProductConfig*> StoreManager::ResolveKeys(
    const nlohmann::ordered_json& document, std::string_view listName,
    Game::TableSource& source) const {
    std::vector<const IAPProductConfig*> list;
    // A list that is absent altogether gives an empty result without a warning, unlike one of the
    // wrong type.
    if (!document.is_object() || !document.contains(listName)) {
        return list;
    }
    const nlohmann::ordered_json& keys = document[std::string(listName)];
    if (!keys.is_array()) {
        source.Warn(listName, "is not a list of product keys");
        return list;
    }
    for (const nlohmann::ordered_json& key : keys) {
        const IAPProductConfig* product =
            key.is_string() ? GetProductConfig(key.get<std::string>()) : nullptr;
        if (product == nullptr) {
            source.Warn(listName, "names no product: " + key.dump());
            continue;
        }
        list.push_back(product);
    }
    return list;
}

const IAPProductConfig* StoreManager::GetProductConfig(std::string_view quarnProductKey) const {
    // When two products share a key, the later one stays in AllProducts but cannot be reached by
    // key.
    for (const auto& product : m_allProductList) {
        if (product->quarn_product_key == quarnProductKey) {
            return product.get();
        }
    }
    return nullptr;
}

bool StoreManager::GrantProduct(std::string_view quarnProductKey) const {
    const IAPProductConfig* product = GetProductConfig(quarnProductKey);
    if (product == nullptr) {
        Engine::Log::Error("StoreManager: no product {} to grant", quarnProductKey);
        return false;
    }
    product->GetProduct();
    return true;
}

bool StoreManager::CanBuy(const IAPProductConfig& product) {
    // A limit type with a limitTime of 0 or less counts as unlimited. With a limitTime of 3,
    // counts 0 to 2 may buy and count 3 may not.
    if (product.limitType == IAPProductConfig::LimitType::None || product.limitTime <= 0) {
        return true;
    }
    return product.GetCurrentTimes() < product.limitTime;
}

void StoreManager::OnGetProduct(Event::EventArgs& args) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The argument
    // must hold a std::string; a string literal stored as a char pointer would be rejected.
    const auto* key = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
    if (key == nullptr) {
        Engine::Log::Error("Invalid arguments for StoreManager.OnGetProduct");
        return;
    }
    if (*key != "card_month") {
        return;
    }
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // Without days waiting in Card_Month there is nothing to convert, so a repeated event leaves
    // the expiry alone.
    if (save == nullptr || save->Card_Month.Value() <= 0) {
        return;
    }
    Framework::TimeManager* clock = Framework::TimeManager::Instance();
    const std::int64_t days = save->Card_Month.Value();
    const std::int64_t today = clock->GetGameToday().ToUnixSeconds();
    const std::int64_t old = save->Card_Month_Timestamp.Value();
    // Days are added to whichever is later, today or the old expiry, so renewing early loses
    // nothing. With 30 days bought and 10 still to run, the card ends 40 days from today; one that
    // has lapsed ends 30 days from today (30 * 86400 = 2592000 seconds).
    const std::int64_t expiry = std::max(today, old) + days * kSecondsPerDay;
    // The days are taken out as they become a timestamp; left in place, the next month card event
    // would add them again.
    save->Card_Month.Set(0, Log::ResourceReason::ConvertTS);
    save->Card_Month_Timestamp.SetValue(expiry);
    const std::int64_t now = clock->GetGameNow().ToUnixSeconds();
    // The division drops the part day: if now is 12 hours past today, a fresh 30 day card logs 29
    // whole days left.
    Engine::Log::Info("StoreManager: month card of {} days runs out at {} ({} whole days left)",
                      days, expiry, (expiry - now) / kSecondsPerDay);
}

}  // namespace Quarn::Store
