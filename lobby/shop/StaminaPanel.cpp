// StaminaPanel: the day's stamina offers (advertisement, gems, free).
#include "lobby/shop/StaminaPanel.h"

#include <fmt/format.h>

#include "economy/store/StaminaSaleConfig.h"
#include "engine/core/Log.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/StaminaManager.h"
#include "lobby/shop/ShopCommon.h"
#include "lobby/shop/UIStaminaItem.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;

namespace {

// Runs three stamina offers whose daily use is counted in the save under each offer's config key.
// SetupAll fills the rows at start and on NewDay, and gives each row a callback to its purchase
// method. That method reads the count again, raises it, grants the stamina, saves and refreshes
// the row. The advertisement and free offers share Claim, while the gem offer has its own path
// because its price is already paid when it runs and may have to be returned.
std::int32_t TodayCount(const Store::StaminaSaleConfig& config) {
    const Common::GameSave* save = Shop::LiveSave("StaminaPanel");
    return save != nullptr ? save->DailyLimitPurchaseTimes.GetValueOrDefault(config.key, 0) : 0;
}

}  // namespace

void StaminaPanel::OnStart() {
    SetupAll();
    subscriptions_.Add(
        Bus::Subscribe<Bus::NewDay>(*Event::Dispatcher::Instance(), this, &StaminaPanel::SetupAll));
}

void StaminaPanel::OnDestroy() {
    subscriptions_.Clear();
    UIPanel::OnDestroy();
}

void StaminaPanel::SetupAll(Event::EventArgs& /*args*/) {
    SetupAll();
}

void StaminaPanel::SetupAll() {
    SetupRow(adStaminaItem.Get(), adStaminaConfig, &StaminaPanel::OnAdPurchase);
    SetupRow(gemStaminaItem.Get(), gemStaminaConfig, &StaminaPanel::OnGemPurchase);
    SetupRow(freeStaminaItem.Get(), freeStaminaConfig, &StaminaPanel::OnFreeClaim);
}

void StaminaPanel::SetupRow(UIStaminaItem* row, const Store::StaminaSaleConfig* config,
                            void (StaminaPanel::*action)()) {
    // A missing row or config skips just this offer, so the other rows are still filled.
    if (row == nullptr || config == nullptr) {
        return;
    }
    // The callback is stored in the row, so it holds a Ref and checks it on each press instead of
    // relying on a bare this.
    Engine::Ref<StaminaPanel> self(this);
    row->Setup(Common::QuarnItem(config->itemName, Framework::Decimal(config->itemAmount)),
               config->dailyPurchaseLimit - TodayCount(*config), config->dailyPurchaseLimit,
               config->currencyType, config->price, [self, action] {
                   if (StaminaPanel* panel = self.Get()) {
                       (panel->*action)();
                   }
               });
}

void StaminaPanel::Claim(UIStaminaItem* row, const Store::StaminaSaleConfig* config,
                         const char* reason, const char* redDot) {
    Common::GameSave* save = Shop::LiveSave("StaminaPanel");
    if (config == nullptr || save == nullptr) {
        return;
    }
    const std::int32_t count = TodayCount(*config);
    if (count >= config->dailyPurchaseLimit) {
        Dialog::DialogManager::SendToast(QuarnLocalization::Get("Store_OutOfDailyTimes"));
        return;
    }
    // The count and the stamina both change before SaveNow, so one write covers them. A save
    // between the two could record a used offer without its grant.
    save->DailyLimitPurchaseTimes.Set(config->key, count + 1);
    Game::StaminaManager::Instance()->RecoverStamina(config->itemAmount, reason);
    Shop::SaveNow();
    if (row != nullptr) {
        // count is the value from before this claim, hence the extra minus one: with a limit of 3
        // and a count of 1, one claim is left.
        row->UpdateRemainingCount(config->dailyPurchaseLimit - count - 1);
    }
    Bus::Send<Bus::UpdateRedDot>(std::string(redDot));
    ShowDialog(config->itemAmount);
}

void StaminaPanel::OnAdPurchase() {
    Claim(adStaminaItem.Get(), adStaminaConfig, "AD", "ResourcesStamina.Ad");
}

void StaminaPanel::OnFreeClaim() {
    Claim(freeStaminaItem.Get(), freeStaminaConfig, "Free", "ResourcesStamina.Free");
}

void StaminaPanel::OnGemPurchase() {
    const Store::StaminaSaleConfig* config = gemStaminaConfig;
    Common::GameSave* save = Shop::LiveSave("StaminaPanel");
    if (config == nullptr || save == nullptr) {
        return;
    }
    const std::int32_t count = TodayCount(*config);
    // On this path nothing is counted or granted. The refund is priced at the unchanged count, and
    // the row is set up again to match the day's real count.
    if (count >= config->dailyPurchaseLimit) {
        // The button took this purchase's price before the limit was found used up.
        save->GetItems({std::make_shared<Common::QuarnItem>(
                           config->currencyType, Framework::Decimal(config->PriceAt(count)))},
                       "BuyStamina_Refund");
        Dialog::DialogManager::SendToast(QuarnLocalization::Get("Store_OutOfDailyTimes"));
        SetupRow(gemStaminaItem.Get(), config, &StaminaPanel::OnGemPurchase);
        return;
    }
    save->DailyLimitPurchaseTimes.Set(config->key, count + 1);
    // The reason records the price at the old count and the number of this purchase: a count of 1
    // at a price of 80 gives "GemPurchase_80(2)".
    Game::StaminaManager::Instance()->RecoverStamina(
        config->itemAmount, fmt::format("GemPurchase_{}({})", config->PriceAt(count), count + 1));
    Shop::SaveNow();
    // Set up again, so the button shows the next purchase's price and the count left.
    SetupRow(gemStaminaItem.Get(), config, &StaminaPanel::OnGemPurchase);
    ShowDialog(config->itemAmount);
}

void StaminaPanel::ShowDialog(int amount) {
    Shop::ShowYouGet({Common::QuarnItem("CurrentStamina", Framework::Decimal(amount))});
}

}  // namespace Quarn::Lobby
