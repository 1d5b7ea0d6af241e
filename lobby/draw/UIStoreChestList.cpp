// UIStoreChestList: the store page's scroll chests and what a purchase of one does.
#include "lobby/draw/UIStoreChestList.h"

#include <optional>
#include <string>

#include "economy/draw/DrawSaveCadence.h"
#include "economy/draw/ScrollChestChanceData.h"
#include "economy/draw/ScrollChestDraw.h"
#include "engine/core/Log.h"
#include "framework/buybuttons/BuyButtonEvents.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/tables/TableLoader.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/draw/UIStoreChest.h"

namespace Quarn::Lobby {
namespace {

using Localization::QuarnLocalization;
using Store::ScrollChestChanceData;

// Fills the store's chest cells from the chest catalogue and carries out each paid draw. OnStart
// loads the catalogue if none is current, then Init pairs cells with chests by index and gives
// their buttons callbacks into OnChestPurchased. That method draws, grants, announces the result
// and sometimes saves. The buttons it sends along with the result call it again, so repeated draws
// take the same path as the first.
const Game::ScrollContainer* Scrolls() {
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->ScrollContainer()
                                            : nullptr;
}

}  // namespace

// The static local makes one cadence for all lists, so the count of draws carries on when the
// store page is built again.
Store::DrawSaveCadence& UIStoreChestList::buyTimes() {
    static Store::DrawSaveCadence cadence;
    return cadence;
}

void UIStoreChestList::OnStart() {
    if (Store::ScrollChestCatalogue::Current() != nullptr) {
        Init();
        return;
    }
    LoadAndInit();
}

Engine::Task<void> UIStoreChestList::LoadAndInit() {
    Engine::DataAssetStore* store = assets;
    if (store == nullptr) {
        Engine::Log::Error("UIStoreChestList: no data store to load the chests from");
        co_return;
    }
    // The load can take a while, so the current catalogue is tested again afterwards: if another
    // one was set in the meantime, it is kept and this one is dropped.
    auto catalogue =
        co_await Game::TableLoader::LoadAsync<Store::ScrollChestCatalogue>(*store, catalogueKey);
    if (catalogue && Store::ScrollChestCatalogue::Current() == nullptr) {
        Store::ScrollChestCatalogue::SetCurrent(std::move(catalogue));
    }
    // Runs after a failed load as well; with no catalogue, Init disables the cells instead of
    // leaving them without a setup.
    Init();
}

void UIStoreChestList::Init() {
    const Store::ScrollChestCatalogue* catalogue = Store::ScrollChestCatalogue::Current();
    const Game::ScrollContainer* scrolls = Scrolls();
    for (std::size_t i = 0; i < chests.size(); ++i) {
        UIStoreChest* cell = chests[i].Get();
        if (cell == nullptr) {
            continue;
        }
        // Cells and chests are matched by position. With four cells and three chests, the cell at
        // index 3 is disabled and the others work normally.
        if (catalogue == nullptr || i >= catalogue->chests.size() || scrolls == nullptr) {
            Engine::Log::Error("UIStoreChestList: no chest for cell {}", i);
            cell->Disable(QuarnLocalization::Get("Store_ChestUnavailable"));
            continue;
        }
        const ScrollChestChanceData& chest = catalogue->chests[i];
        // The callbacks hold a Ref and look the list up at each press, so a press after the list
        // is gone does nothing.
        Engine::Ref<UIStoreChestList> self = this;
        const int idx = static_cast<int>(i);
        auto buy = [self, idx](int count) {
            return [self, idx, count] {
                if (UIStoreChestList* live = self.Get()) {
                    live->OnChestPurchased(idx, count);
                }
            };
        };
        cell->Setup(QuarnLocalization::Get(chest.chestKey),
                    QuarnLocalization::Get(chest.chestKey + "Desc"), chest.chestKey, chest.price1,
                    chest.price10, buy(1), buy(10));
        // Comes after Setup so that the refusal is the last thing applied to buttons that were
        // just given their prices and actions.
        if (std::optional<std::string> fault =
                Store::ScrollChestDraw::CheckDrawable(*catalogue, chest.chestKey, *scrolls)) {
            // Refused before payment: the button would otherwise take the price and draw nothing.
            Engine::Log::Error("{}", *fault);
            cell->Disable(QuarnLocalization::Get("Store_ChestUnavailable"));
        }
        UpdateGuaranteedCount(idx);
    }
}

void UIStoreChestList::OnChestPurchased(int idx, int count) {
    const Store::ScrollChestCatalogue* catalogue = Store::ScrollChestCatalogue::Current();
    const Game::ScrollContainer* scrolls = Scrolls();
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // The catalogue, the scrolls and the save are fetched anew on each purchase instead of being
    // kept from Init, so each has to be checked again along with the index.
    if (catalogue == nullptr || scrolls == nullptr || save == nullptr || idx < 0 ||
        idx >= static_cast<int>(catalogue->chests.size())) {
        Engine::Log::Error("UIStoreChestList: no chest {} to draw", idx);
        return;
    }
    const ScrollChestChanceData& chest = catalogue->chests[static_cast<std::size_t>(idx)];
    std::optional<Store::DrawnItems> items = Store::ScrollChestDraw::GetScrollChest(
        *catalogue, chest.chestKey, count, *save, *scrolls, Store::ScrollChestDraw::DrawRandom());
    if (!items) {
        return;
    }
    // Joins the chest key and the number of draws: ten draws from a chest keyed "Wood" give
    // "Wood_10".
    const std::string reason = chest.chestKey + "_" + std::to_string(count);
    // The grant comes before the messages below, so that whoever redraws on them reads a save that
    // already holds the new items.
    Store::ScrollChestDraw::Grant(*items, reason, *save, *scrolls);

    Engine::Ref<UIStoreChestList> self = this;
    // Builds a button that pays the given price and draws again. The outer lambda captures by
    // reference because it is used only during this call; the inner one is kept by the button and
    // captures by value.
    auto button = [&](const ScrollChestChanceData::PriceInfo& price, const char* descKey,
                      int drawn) {
        // An empty currency name in the price means there is no second way to pay, which the
        // setting takes as an empty optional.
        std::optional<std::string> alter;
        if (!price.alterCurrency.empty()) {
            alter = price.alterCurrency;
        }
        return BuyButton::BuyButtonSetting(
            price.currency, Framework::Decimal(price.price), reason,
            [self, idx, drawn] {
                if (UIStoreChestList* live = self.Get()) {
                    live->OnChestPurchased(idx, drawn);
                }
            },
            BuyButton::ButtonColor::Green, QuarnLocalization::Get(descKey), alter,
            Framework::Decimal(price.alterPrice));
    };
    std::optional<BuyButton::BuyButtonSetting> again;
    std::optional<BuyButton::BuyButtonSetting> more;
    // One draw offers another single, ten offer another ten or a step up to a hundred, and a
    // hundred offers another hundred. Any other count leaves both buttons out, and they are sent
    // as null.
    if (count == 1) {
        again = button(chest.price1, "Store_DrawAgain", 1);
    } else if (count == 10) {
        again = button(chest.price10, "Store_DrawAgain", 10);
        more = button(chest.price100, "Store_Draw100", 100);
    } else if (count == 100) {
        again = button(chest.price100, "Store_DrawAgain", 100);
    }
    // The two pointers lead to locals of this call, so a receiver has to copy a setting it wants
    // to keep.
    Bus::Send<Bus::DrawCard>(again ? &*again : nullptr, more ? &*more : nullptr, *items);
    // Brings the cell's pity counters up to date with the save after the draw.
    UpdateGuaranteedCount(idx);
    Bus::Send<Bus::ScrollBook_RefreshList>();
    Bus::Send<Bus::UpdateRedDot>(std::string("ScrollBook"));
    Bus::Send<Bus::UpdateRedDot>(std::string("Store"));
    // Written after the grant, so the save never holds the payment without what it bought.
    if (buyTimes().Count()) {
        if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
            keeper->SaveGame();
        }
    }
}

void UIStoreChestList::UpdateGuaranteedCount(int chestIdx) {
    const Store::ScrollChestCatalogue* catalogue = Store::ScrollChestCatalogue::Current();
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // The index must fit both the catalogue and the cell list, and the cell must be set; otherwise
    // there is nothing to update and the call returns quietly.
    if (catalogue == nullptr || save == nullptr || chestIdx < 0 ||
        chestIdx >= static_cast<int>(catalogue->chests.size()) ||
        chestIdx >= static_cast<int>(chests.size()) ||
        !chests[static_cast<std::size_t>(chestIdx)]) {
        return;
    }
    const ScrollChestChanceData& chest = catalogue->chests[static_cast<std::size_t>(chestIdx)];
    UIStoreChest& cell = *chests[static_cast<std::size_t>(chestIdx)];
    // Each chest has separate epic and legendary counters in the save, found by keys made from its
    // chest key. The cell gets the count so far and the count required.
    cell.UpdateGuaranteedCountEpic(save->GuaranteedRewardCounts.GetValueOrDefault(
                                       Store::ScrollChestDraw::EpicKey(chest.chestKey)),
                                   chest.guaranteeEpic);
    cell.UpdateGuaranteedCountLegendary(save->GuaranteedRewardCounts.GetValueOrDefault(
                                            Store::ScrollChestDraw::LegendaryKey(chest.chestKey)),
                                        chest.guaranteeLegendary);
}

}  // namespace Quarn::Lobby
