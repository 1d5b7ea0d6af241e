// FastPlayPanel: a sweep of the chosen chapter at its best level, paid with stamina.
#include "economy/fastplay/FastPlayPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "framework/analytics/LogManager.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/clock/TimeManager.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/NumberFormat.h"
#include "framework/vocab/GameMode.h"
#include "framework/vocab/LogEnums.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;
using Main::GameMode;

void FastPlayPanel::OnStart() {
    SetupUI();
}

// Refreshes on every opening as well as at start, since the chosen chapter and its best level may
// have changed while the panel was closed.
void FastPlayPanel::OnOpenPanel() {
    SetupUI();
}

// Reads the list through a clamped index, so an index of 7 in the default five entries gives the
// last one, 20. The empty check must stay first: std::clamp is undefined when its upper bound,
// here -1, is below its lower one.
int FastPlayPanel::Multiplier() const {
    if (m_multiplierList.empty()) {
        return 1;
    }
    const int index = std::clamp(m_multiplierIdx, 0, static_cast<int>(m_multiplierList.size()) - 1);
    return m_multiplierList[static_cast<std::size_t>(index)];
}

void FastPlayPanel::SetupUI() {
    UpdateMultiplier();
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (m_bestRecord && save != nullptr) {
        const GameMode mode = static_cast<GameMode>(save->LastChooseDifficulty.Value());
        // A chapter without a recorded score shows as 0.
        m_bestRecord->SetText(Framework::NumberFormat::Format(
            save->StageBestScore.GetValueOrDefault(ToString(mode), 0), "N0"));
    }
}

void FastPlayPanel::UpdateMultiplier() {
    const int m = Multiplier();
    if (multiplierText) {
        std::string text = QuarnLocalization::Get("FastPlay_MultipleReward");
        try {
            // The text is replaced only if formatting succeeds; a translation with a broken
            // placeholder is shown as it stands.
            text = fmt::format(fmt::runtime(text), m);
        } catch (const fmt::format_error&) {
        }
        multiplierText->SetText(text);
    }
    if (BuyButton::UIBuyButton* button = m_StartBtn.Get()) {
        // The price is part of the button's setting, so the button is set up again whenever the
        // multiplier changes. Multiplier 10 gives 10 * 5 = 50 stamina. onClickPlay works out the
        // same product for itself, so the two must stay in step.
        button->Setup(BuyButton::BuyButtonSetting(
            "CurrentStamina", Framework::Decimal(m * kStaminaPerRun),
            Log::ToString(Log::ResourceReason::FastPlay), [this] { onClickPlay(); },
            BuyButton::ButtonColor::Yellow, QuarnLocalization::Get("Lobby_Battle_FastPlay")));
    }
}

// Stops at the last entry of the list instead of wrapping round to the first.
void FastPlayPanel::OnIncreaseMultiplier() {
    m_multiplierIdx = std::min(m_multiplierIdx + 1, static_cast<int>(m_multiplierList.size()) - 1);
    UpdateMultiplier();
}

void FastPlayPanel::OnDecreaseMultiplier() {
    m_multiplierIdx = std::max(m_multiplierIdx - 1, 0);
    UpdateMultiplier();
}

void FastPlayPanel::GiveReward(const Items& items, int reason) {
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        save->GetItems(items, static_cast<Log::ResourceReason>(reason));
    }
}

namespace {

// The dialogs take items by value while the rewards are shared pointers. Each pointer is
// dereferenced, so the list must not hold a null.
std::vector<Common::QuarnItem> Copies(const FastPlayPanel::Items& items) {
    std::vector<Common::QuarnItem> shown;
    for (const auto& item : items) {
        shown.push_back(*item);
    }
    return shown;
}

void CloseDialog(Dialog::UIDialog* dialog) {
    if (dialog != nullptr) {
        dialog->ClosePanel();
    }
}

}  // namespace

void FastPlayPanel::ShowDoubleReward(const Items& items) {
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(QuarnLocalization::Get("Common_OK"), &CloseDialog,
                         BuyButton::ButtonColor::Green);
    Dialog::DialogManager::Instance()->Show(QuarnLocalization::Get("Common_YouGet"), "",
                                            std::move(buttons), Copies(items));
}

// Runs after the payment and takes no stamina itself. The rewards are computed once, already
// scaled by the multiplier, and that one list is logged, granted, shown and kept for the
// advertisement button.
void FastPlayPanel::onClickPlay() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr || app == nullptr) {
        return;
    }
    const int m = Multiplier();
    const std::int64_t price = static_cast<std::int64_t>(m) * kStaminaPerRun;
    const std::int64_t stamina = save->CurrentStamina.Value();
    const std::int64_t max = save->CurrentMaxStamina();
    // Adding the price back gives the stamina before the payment. If that was at or above the
    // maximum and the rest is below it, the update time restarts from now. With a maximum of 60,
    // paying 10 and keeping 58 means 68 before, so it restarts; keeping 40 means 50 before, so the
    // running interval is left alone.
    if (stamina + price >= max && stamina < max) {
        save->SetLastStaminaUpdate(Framework::TimeManager::Instance()->GetNow());
    }
    const auto mode = static_cast<GameMode>(save->LastChooseDifficulty.Value());
    // A chapter never scored counts as level 0 and is still passed on for its rewards.
    const int level = save->StageBestScore.GetValueOrDefault(ToString(mode), 0);
    Items items = app->GetGameOverRewards(mode, level, Framework::Decimal(m));
    lastRewards_ = items;
    Log::LogManager::Instance()->SendFastPlayLog(items, m, level);
    GiveReward(items, static_cast<int>(Log::ResourceReason::FastPlay));

    // The advertisement pays the same list once, however often its button is pressed.
    auto paid = std::make_shared<bool>(false);
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(QuarnLocalization::Get("Common_OK"), &CloseDialog,
                         BuyButton::ButtonColor::Green);
    // This action holds its own copy of the list and calls only static methods, so it does not
    // need the panel to be alive when the advertisement button is pressed.
    buttons.emplace_back(
        true,
        [items, paid](Dialog::UIDialog* dialog) {
            CloseDialog(dialog);
            // The flag is shared through a pointer because the action may be copied along with its
            // button setting; a plain bool would be separate in each copy. It is set before the
            // grant, so a repeated call finds it set and pays nothing.
            if (*paid) {
                return;
            }
            *paid = true;
            GiveReward(items, static_cast<int>(Log::ResourceReason::FastPlayDoubleReward));
            // For display only: the first payment was made when the sweep ran, so just one more
            // list is granted above, while the dialog shows both. Three rewards appear as six
            // entries.
            Items twice = items;
            twice.insert(twice.end(), items.begin(), items.end());
            ShowDoubleReward(twice);
        },
        BuyButton::ButtonColor::Yellow, std::nullopt,
        QuarnLocalization::Get("Common_DoubleReward"));
    Dialog::DialogManager::Instance()->Show(QuarnLocalization::Get("Common_YouGet"), "",
                                            std::move(buttons), Copies(items));
}

}  // namespace Quarn::Lobby
