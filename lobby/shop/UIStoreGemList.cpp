// UIStoreGemList: the store page's gem offers.
#include "lobby/shop/UIStoreGemList.h"

#include <algorithm>
#include <any>
#include <optional>
#include <string>

#include "economy/store/StoreManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/MainConfig.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"
#include "framework/values/NumberFormat.h"
#include "lobby/shop/ShopCommon.h"
#include "lobby/shop/UIStoreGem.h"

namespace Quarn::Store {

namespace {

// Pairs gem products with cells by index and keeps bonuses and daily counts current. UIStore
// decides at start whether the gem offers or the advertisement list appear, then calls the list's
// Init to fill the cells; the list's own OnStart only subscribes to events. A new day runs Init
// again, while a granted product updates just its own cell. Purchase counts are read from the
// current save and taken as zero without one.
std::int32_t GemsIn(const std::vector<IAPProductConfig::ItemInfo>& items) {
    for (const auto& item : items) {
        if (item.itemKey == "Currency_Gem") {
            return item.ItemAmount;
        }
    }
    // No gem entry gives 0, which Init takes to mean that there is no gem bonus.
    return 0;
}

// Reads the count behind the daily limit. The first-purchase bonus depends on a different record,
// ProductPurchaseTimes.
std::int32_t Daily(const IAPProductConfig& product) {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    return save != nullptr
               ? save->DailyLimitPurchaseTimes.GetValueOrDefault(product.quarn_product_key, 0)
               : 0;
}

}  // namespace

void UIStoreGemList::OnStart() {
    Event::Dispatcher& bus = *Event::Dispatcher::Instance();
    subscriptions_.Add(Bus::Subscribe<Bus::NewDay>(bus, this, &UIStoreGemList::Init));
    subscriptions_.Add(Bus::Subscribe<Bus::OnGetProduct>(bus, this, &UIStoreGemList::OnGetProduct));
}

void UIStoreGemList::OnDestroy() {
    // Drops the bus handlers, which hold this component and must not be called after its end.
    subscriptions_.Clear();
}

void UIStoreGemList::Init(Event::EventArgs& /*args*/) {
    Init();
}

void UIStoreGemList::Init() {
    const auto& products = StoreManager::Instance()->GemDatas();
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    for (std::size_t i = 0; i < gems.size(); ++i) {
        UIStoreGem* cell = gems[i].Get();
        if (cell == nullptr) {
            continue;
        }
        // Cells without a product are switched off: with 6 cells and 4 products, cells 4 and 5.
        if (i >= products.size()) {
            cell->GetSceneObject().SetActive(false);
            continue;
        }
        const IAPProductConfig& product = *products[i];
        const std::int32_t bought = save != nullptr ? save->ProductPurchaseTimes.GetValueOrDefault(
                                                          product.quarn_product_key, 0)
                                                    : 0;
        const std::int32_t bonus = GemsIn(product.firstBuyItems);
        std::optional<std::string> bonusText;
        // The bonus is offered only while the product has never been bought and its first-buy
        // items contain gems.
        if (bought == 0 && bonus > 0) {
            bonusText = Lobby::Shop::Formatted("Store_FirstPurchase",
                                               Framework::NumberFormat::Format(bonus, "N0"));
        }
        cell->Setup(product.GetLocalizeName(), Framework::Decimal(GemsIn(product.items)), bonusText,
                    &product);
        // A hidden product keeps its index, so the cells after it still match their products.
        if (Lobby::Shop::IsHiddenProduct(product.quarn_product_key)) {
            cell->GetSceneObject().SetActive(false);
        }
        // Must follow Setup, which makes the button available again. A limit of zero or less means
        // no daily limit, and the button keeps its product text.
        if (product.limitTime > 0) {
            cell->UpdatePurchaseTimes(Daily(product), product.limitTime);
        }
    }
}

void UIStoreGemList::OnGetProduct(Event::EventArgs& args) {
    // The pointer form of any_cast yields null on a wrong type instead of throwing, so empty and
    // mistyped arguments both end in the error log.
    const auto* key = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
    if (key == nullptr) {
        Engine::Log::Error("Invalid arguments for UIStoreGemList.OnGetProduct");
        return;
    }
    // Sent before the search for a cell, so the red dots refresh even when no cell shows this
    // product.
    if (*key == "gem_AD") {
        Bus::Send<Bus::UpdateRedDot>(std::string("Store.FreeGem"));
        Bus::Send<Bus::UpdateRedDot>(std::string("ResourcesGem"));
    }
    const auto& products = StoreManager::Instance()->GemDatas();
    // The index reads both lists, so the shorter one ends the loop.
    for (std::size_t i = 0; i < gems.size() && i < products.size(); ++i) {
        if (products[i]->quarn_product_key != *key) {
            continue;
        }
        if (UIStoreGem* cell = gems[i].Get()) {
            // The product has now been bought, so its first-purchase bonus no longer applies.
            cell->HideBonus();
            if (products[i]->limitTime > 0) {
                cell->UpdatePurchaseTimes(Daily(*products[i]), products[i]->limitTime);
            }
        }
        break;
    }
}

bool UIStore::GemOffersShown() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const std::int32_t best =
        save != nullptr ? save->StageBestScore.GetValueOrDefault("Normal", 0) : 0;
    // The existence test comes first, so Instance is not called when there is no manager.
    const Network::MainConfig* config = Network::S3ConfigManager::IsExist()
                                            ? Network::S3ConfigManager::Instance()->GetMainConfig()
                                            : nullptr;
    // Without a configuration the offers are shown whatever the score.
    if (config == nullptr) {
        return true;
    }
    const auto& off = config->switch_off();
    // Both conditions must hold. With a delay of 10, a best score of 9 hides the offers and 10
    // shows them, unless "iap" is among the switched-off features.
    return best >= config->delay_enable_iap() &&
           std::find(off.begin(), off.end(), "iap") == off.end();
}

void UIStore::OnStart() {
    const bool shown = GemOffersShown();
    // Gem objects and the advertisement list take opposite states, so one replaces the other.
    for (auto& object : gemObjects) {
        if (Engine::SceneObject* target = object.Get()) {
            target->SetActive(shown);
        }
    }
    if (Engine::SceneObject* ads = adList.Get()) {
        ads->SetActive(!shown);
    }
    if (UIStoreGemList* list = gemList.Get()) {
        // The cells are filled even while the offers are hidden.
        list->Init();
    }
}

}  // namespace Quarn::Store
