// IdleIncomePanel: the idle store's panel: time collected, its cap, the rewards and collect.
#include "economy/idle/IdleIncomePanel.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "framework/analytics/LogManager.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/LogEnums.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;

// Draws everything first, then restarts both counters, so the first timed update comes a full
// second after opening.
void IdleIncomePanel::OnOpenPanel() {
    SetupPanel();
    refreshing_ = true;
    waited_ = 0.0f;
    ticks_ = 0;
}

void IdleIncomePanel::OnClosePanel() {
    refreshing_ = false;
}

// While the panel is open, the time text is refreshed about once a second and the rewards on every
// tenth of those ticks.
void IdleIncomePanel::OnUpdate() {
    if (!refreshing_) {
        return;
    }
    // Unscaled time keeps the display running when game time is slowed or stopped.
    waited_ += GetWorld().GetTime().unscaledDeltaTime;
    if (waited_ < 1.0f) {
        return;
    }
    // Keeps the remainder, so the ticks don't drift. A frame of 2.5 seconds leaves 1.5, and the
    // next frame ticks again.
    waited_ -= 1.0f;
    UpdateIdleTime();
    if (++ticks_ == 10) {
        ticks_ = 0;
        UpdateRewards(false);
    }
}

// Used on opening and again after collecting. It forces the button setup, so the button is set up
// even when its availability hasn't changed.
void IdleIncomePanel::SetupPanel() {
    UpdateIdleTime();
    UpdateRewards(true);
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (m_maxCollectionTimeText && save != nullptr) {
        // The raw text stays in place if the pattern can't be formatted, and the panel still shows
        // something.
        std::string text = QuarnLocalization::Get("OfflineIncome_Limit");
        try {
            text = fmt::format(fmt::runtime(text),
                               IdleIncome::FormatSeconds(save->MaxIdleSeconds.Value()));
        } catch (const fmt::format_error&) {
        }
        m_maxCollectionTimeText->SetText(text);
    }
}

void IdleIncomePanel::UpdateIdleTime() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr || !m_collectionTimeText) {
        return;
    }
    const Framework::DateTime now = IdleIncome::Now();
    std::string text = IdleIncome::FormatSeconds(IdleIncome::CappedSeconds(*save, now));
    // The shown time stops at the cap, so the suffix tells the player that further waiting adds
    // nothing.
    if (IdleIncome::ElapsedSeconds(now, save->GetLastIdleIncome()) >=
        save->MaxIdleSeconds.Value()) {
        text += " (" + QuarnLocalization::Get("Lobby_Battle_IdleReward_Full") + ")";
    }
    m_collectionTimeText->SetText(text);
}

// The items are refreshed on every call, but the button is set up again only when its availability
// changes or the caller forces it.
void IdleIncomePanel::UpdateRewards(bool forceUpdateBtn) {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    const IdleIncome::Items rewards =
        IdleIncome::GetOfflineRewards(*save, IdleIncome::CappedSeconds(*save, IdleIncome::Now()));
    UpdateRewardItems(rewards);
    // Rewards are empty below 1 gold, so the button stays grey until there is something to
    // collect.
    const bool available = !rewards.empty();
    if (!forceUpdateBtn && m_isGetRewardAvailable == available) {
        return;
    }
    m_isGetRewardAvailable = available;
    if (BuyButton::UIBuyButton* button = m_collectButton.Get()) {
        button->Setup(BuyButton::BuyButtonSetting(
            QuarnLocalization::Get("Common_Get"), [this] { CollectRewards(); },
            available ? BuyButton::ButtonColor::Green : BuyButton::ButtonColor::Gray));
        button->SetButtonAvailable(available, std::nullopt);
    }
}

// Views are kept and reused: the cache grows to the largest reward count seen, and surplus views
// are hidden instead of destroyed.
void IdleIncomePanel::UpdateRewardItems(const IdleIncome::Items& rewards) {
    Engine::SceneObject* root = m_rewardItemRoot.Get();
    while (root != nullptr && m_uiItemTemplate && _rewardItemsCache.size() < rewards.size()) {
        Common::UIItem* view = m_uiItemTemplate(*root);
        // Without this exit, a template that yields nothing would loop forever, as the cache would
        // never grow.
        if (view == nullptr) {
            break;
        }
        _rewardItemsCache.emplace_back(view);
    }
    for (std::size_t i = 0; i < _rewardItemsCache.size(); ++i) {
        Common::UIItem* view = _rewardItemsCache[i].Get();
        if (view == nullptr) {
            continue;
        }
        view->GetSceneObject().SetActive(i < rewards.size());
        if (i < rewards.size()) {
            view->Setup(*rewards[i]);
        }
    }
}

// Works out the payout afresh from the clock, so time passed since the last display refresh is
// included. It then logs, grants, restarts the accrual and redraws before showing the dialog.
void IdleIncomePanel::CollectRewards() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    // Read once for both the payout and the new start, so no time between the two is lost or paid
    // twice.
    const Framework::DateTime now = IdleIncome::Now();
    const Framework::DateTime last = save->GetLastIdleIncome();
    const std::int64_t offline =
        std::min<std::int64_t>(IdleIncome::ElapsedSeconds(now, last), save->MaxIdleSeconds.Value());
    if (offline < 0) {
        // The clock is behind the last collection: nothing is paid, and the operators hear of it.
        const std::int64_t gold = IdleIncome::GoldFor(*save, offline);
        Bus::Send<Bus::NotifyDiscord_Error>(fmt::format(
            "Idle Ingame Collect Error. Gold: {0}, offlineSeconds = {1}, gold:{2}, UserID: {3}, "
            "Name: {4}",
            gold, offline, gold, save->UserID.Value().value_or(std::string()),
            save->PlayerName.Value().value_or(std::string())));
    }
    const IdleIncome::Items rewards = IdleIncome::GetOfflineRewards(*save, offline);
    Log::LogManager::Instance()->SendIdleIncomeLog(rewards, last);
    save->GetItems(rewards, Log::ResourceReason::IdleIncome);
    // Also done when the clock was behind, so accrual resumes from the current time instead of
    // waiting for the old stamp to be passed.
    save->SetLastIdleIncome(now);
    // Has to follow the new stamp; the panel then shows an empty store and a grey button.
    SetupPanel();
    std::vector<Common::QuarnItem> shown;
    // The dialog takes plain items, so the granted ones are copied out of their shared pointers.
    for (const auto& item : rewards) {
        shown.push_back(*item);
    }
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(
        QuarnLocalization::Get("Common_OK"),
        [](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
        },
        BuyButton::ButtonColor::Green);
    Dialog::DialogManager::Instance()->Show(QuarnLocalization::Get("Common_YouGet"), "",
                                            std::move(buttons), shown);
}

}  // namespace Quarn::Lobby
