/*
 * Reads store products from JSON and grants their contents into the current save. Granting runs in
 * a fixed order: read the purchase counters, hand over the items, raise the counters, open the
 * reward dialog and announce the product on the bus. The counters are kept in the save under the
 * product key, and GetCurrentTimes reads back the one that matters for the product's limit. The
 * product itself is not changed by a grant.
 */
#include "framework/buybuttons/IAPProductConfig.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/tables/RowReader.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Store {

namespace {

using ItemList = std::vector<std::shared_ptr<Common::QuarnItem>>;

// Makes new item objects on each call through ItemInfo's conversion, so no grant shares items with
// the product or with an earlier grant.
ItemList ToItems(const std::vector<IAPProductConfig::ItemInfo>& infos) {
    ItemList list;
    list.reserve(infos.size());
    for (const IAPProductConfig::ItemInfo& info : infos) {
        list.push_back(std::make_shared<Common::QuarnItem>(info));
    }
    return list;
}

// A product that was never bought has no entry, which counts as 0.
std::int32_t CountOf(const Common::TextIntMap& counters, const std::string& key) {
    return counters.GetValueOrDefault(key, 0);
}

// The match is exact and case-sensitive: "Daily" is found, "daily" gives nullopt.
std::optional<IAPProductConfig::LimitType> ParseLimitType(std::string_view name) {
    using LimitType = IAPProductConfig::LimitType;
    if (name == "None")
        return LimitType::None;
    if (name == "Lifetime")
        return LimitType::Lifetime;
    if (name == "Daily")
        return LimitType::Daily;
    if (name == "Weekly")
        return LimitType::Weekly;
    if (name == "Monthly")
        return LimitType::Monthly;
    return std::nullopt;
}

void ReadItems(Game::RowReader& root, std::string_view key,
               std::vector<IAPProductConfig::ItemInfo>& out) {
    root.ReadRows(key, [&out](Game::RowReader& row) {
        IAPProductConfig::ItemInfo info;
        row.Read("itemKey", info.itemKey).Read("ItemAmount", info.ItemAmount);
        out.push_back(std::move(info));
    });
}

}  // namespace

IAPProductConfig::ItemInfo::operator Common::QuarnItem() const {
    return Common::QuarnItem(itemKey, Framework::Decimal(ItemAmount));
}

void IAPProductConfig::GetProduct() const {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        Engine::Log::Error("IAPProductConfig.GetProduct: no save to grant {0} into",
                           quarn_product_key);
        return;
    }
    // Read before anything is raised, because the first-purchase test needs the old lifetime
    // count. At 0 the firstBuyItems are granted and 1 is stored; the next grant sees 1 and leaves
    // them out.
    const std::int32_t lifetime = CountOf(save->ProductPurchaseTimes, quarn_product_key);
    const std::int32_t daily = CountOf(save->DailyLimitPurchaseTimes, quarn_product_key);
    const std::int32_t weekly = CountOf(save->WeeklyLimitPurchaseTimes, quarn_product_key);
    const std::int32_t monthly = CountOf(save->MonthlyLimitPurchaseTimes, quarn_product_key);

    ItemList shown = ToItems(items);
    ItemList firstPurchase = lifetime <= 0 ? ToItems(firstBuyItems) : ItemList{};
    ItemList hidden = ToItems(hiddenItems);

    // For the key "gems" the items are recorded under "IAP_gems" and the first-purchase extras
    // under "IAP_gems_FirstPurchase".
    const std::string reason = "IAP_" + quarn_product_key;
    save->GetItems(shown, reason);
    save->GetItems(firstPurchase, reason + "_FirstPurchase");
    save->GetItems(hidden, reason);
    // Joined only after both lists were granted; doing it earlier would grant the first-purchase
    // items twice. The hidden items stay out of this list, so the dialog does not mention them.
    shown.insert(shown.end(), firstPurchase.begin(), firstPurchase.end());

    // All four counters move whatever the limitType is, so the count is already there if the
    // product's data later switches to another limit.
    save->ProductPurchaseTimes.Set(quarn_product_key, lifetime + 1);
    save->DailyLimitPurchaseTimes.Set(quarn_product_key, daily + 1);
    save->WeeklyLimitPurchaseTimes.Set(quarn_product_key, weekly + 1);
    save->MonthlyLimitPurchaseTimes.Set(quarn_product_key, monthly + 1);

    // The dialog gets copies by value, apart from the shared pointers that went to the save.
    std::vector<Common::QuarnItem> dialogItems;
    dialogItems.reserve(shown.size());
    for (const auto& item : shown) {
        dialogItems.push_back(*item);
    }
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(
        Localization::QuarnLocalization::Get("Common_OK"),
        [](Dialog::UIDialog* dialog) { dialog->ClosePanel(); }, BuyButton::ButtonColor::Green);
    // The dialog is detached, so the grant does not wait for the player to close it.
    Dialog::DialogManager::Instance()
        ->Show(Localization::QuarnLocalization::Get("Common_YouGet"), "", std::move(buttons),
               std::move(dialogItems))
        .Detach();

    // Sent last, so that listeners looking at the save find the items granted and the counters
    // raised.
    Bus::Send<Bus::OnGetProduct>(quarn_product_key);
}

std::string IAPProductConfig::GetLocalizeName() const {
    return Localization::QuarnLocalization::Get("Product_" + quarn_product_key);
}

std::int32_t IAPProductConfig::GetCurrentTimes() const {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return 0;
    }
    // Products without a limit share the lifetime counter, so they report how often they were
    // granted rather than 0.
    switch (limitType) {
        case LimitType::Daily:
            return CountOf(save->DailyLimitPurchaseTimes, quarn_product_key);
        case LimitType::Weekly:
            return CountOf(save->WeeklyLimitPurchaseTimes, quarn_product_key);
        case LimitType::Monthly:
            return CountOf(save->MonthlyLimitPurchaseTimes, quarn_product_key);
        case LimitType::None:
        case LimitType::Lifetime:
            break;
    }
    return CountOf(save->ProductPurchaseTimes, quarn_product_key);
}

// Starts from a default product, with limitTime 0 and limitType None, and fills it through one
// reader: first the three item lists, then the single fields. The limit is written by name in the
// document and goes through ParseLimitType.
IAPProductConfig IAPProductConfig::Load(const nlohmann::ordered_json& document,
                                        Game::TableSource& source) {
    IAPProductConfig product;
    Game::RowReader root(document, "", source);
    ReadItems(root, "items", product.items);
    ReadItems(root, "firstBuyItems", product.firstBuyItems);
    ReadItems(root, "hiddenItems", product.hiddenItems);
    root.Read("quarn_product_key", product.quarn_product_key)
        .Read("store_product_id", product.store_product_id)
        .Read("limitTime", product.limitTime)
        .ReadEnum("limitType", product.limitType, &ParseLimitType)
        .Read("value_ratio", product.value_ratio)
        .Read("pack_icon", product.pack_icon)
        .Read("pack_img", product.pack_img);
    return product;
}

}  // namespace Quarn::Store
