// FlagItem: one flag's row on the flag panel: its value, next milestone, lock and buy button.
#include "economy/flag/FlagItem.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "engine/ui/input/Input.h"
#include "framework/analytics/LogManager.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/LogEnums.h"
#include "lobby/reddot/RedDotUI.h"
#include "run/BuffHelper.h"

namespace Quarn::Lobby {
namespace {

using Localization::QuarnLocalization;
// StepPrice answers with one of these two names, and the upgrade-to-max code compares against them
// to choose the balance to draw on, so they must match the item names that GetTotalCost reports.
constexpr const char* kLeaf = "Currency_FlagLeaf";
constexpr const char* kStone = "Currency_FlagStone";

// Falls back to the unfilled pattern when a translated text does not fit its arguments.
std::string Fill(const std::string& format, const auto&... args) {
    try {
        return fmt::format(fmt::runtime(format), args...);
    } catch (const fmt::format_error&) {
        return format;
    }
}

}  // namespace

// A flag never upgraded, or a missing save, reads as level 0. It takes the name as a parameter
// because UpdateLock also asks for the level of another flag, the one this row depends on.
int FlagItem::SavedLevel(const std::string& abilityName) {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    return save != nullptr ? save->Flags.GetValueOrDefault(abilityName, 0) : 0;
}

void FlagItem::SetSavedLevel(int level) {
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        save->Flags.Set(m_flagConfig.abilityName, level);
    }
}

// Price of the step from level to level + 1. The step onto each multiple of ten costs stones, one
// more each time: level 9 costs 1 stone and level 19 costs 2. Every other step costs leaves from
// the row's own cost formula, so level 12 asks GetUpgradeCost(12).
std::pair<std::string, Framework::Decimal> FlagItem::StepPrice(const FlagData& row, int level) {
    if (level % 10 == 9) {
        return {kStone, Framework::Decimal(level / 10 + 1)};
    }
    return {kLeaf, Framework::Decimal(row.GetUpgradeCost(level))};
}

// Only the first letter of the ability name decides, and case matters; an empty name gets the last
// colour.
std::string FlagItem::GetBuffColorString(const std::string& buffType) {
    if (!buffType.empty() && (buffType[0] == 'A' || buffType[0] == 'N')) {
        return "FF8710";
    }
    if (!buffType.empty() && buffType[0] == 'S') {
        return "626BF3";
    }
    return "00FF00";
}

// Must run before the row is used, since the other methods read the copied config. The lock text
// depends on the config alone and is written once here, while UpdateLock decides whether the lock
// is visible.
void FlagItem::Setup(const FlagData& flagConfig) {
    m_flagConfig = flagConfig;
    if (!m_flagConfig.limitAbilityName.empty() && m_lockInfo) {
        m_lockInfo->SetText(Fill(QuarnLocalization::Get("Flag_Lock"),
                                 Game::BuffHelper::GetBuffString(m_flagConfig.limitAbilityName),
                                 m_flagConfig.limitAbilityLevel));
    }
    if (RedDot::RedDotUI* badge = m_RedDot.Get()) {
        badge->Setup("Enhance.Flag." + m_flagConfig.abilityName, badge->redDotIndicator.Get());
    }
    UpdateUI();
}

// Redraws the whole row from the saved level, so any change of level has to be saved before this
// is called.
void FlagItem::UpdateUI() {
    const int level = SavedLevel(m_flagConfig.abilityName);
    if (m_flagText) {
        // Linear in the level: a base of 2 and a growth of 0.5 show 7 at level 10.
        const float value = m_flagConfig.abilityValueBase +
                            m_flagConfig.abilityValueGrow * static_cast<float>(level);
        m_flagText->SetText(
            "<color=#" + GetBuffColorString(m_flagConfig.abilityName) + ">" +
            Game::BuffHelper::GetBuffString(m_flagConfig.abilityName) + "\n" +
            Game::BuffHelper::GetBuffStringWithoutName(m_flagConfig.abilityName, value));
    }
    if (m_upgradeToMaxBtn) {
        m_upgradeToMaxBtn->SetActive(false);
    }
    BuyButton::UIBuyButton* button = m_btnUpgrade.Get();
    if (level < m_flagConfig.maxLevel) {
        // Integer division finds the next multiple of ten strictly above the level: 0 and 9 give
        // 10, while 10 already gives 20.
        const int milestone = level / 10 * 10 + 10;
        if (m_nextLevelText) {
            const std::string effect = QuarnLocalization::Get(
                fmt::format("Flag_LevelEffect_{}_{}", m_flagConfig.abilityName, milestone));
            m_nextLevelText->SetText(
                Fill(QuarnLocalization::Get("Flag_LevelEffect_Desc"), milestone, effect));
        }
        // Kept in fields, not locals, because OnUpgradeFlag logs them after the purchase as the
        // price that was paid.
        std::tie(costName, costAmount) = StepPrice(m_flagConfig, level);
        if (button != nullptr) {
            button->Setup(BuyButton::BuyButtonSetting(
                costName, costAmount, Log::ToString(Log::ResourceReason::UpgradeFlag),
                [this] { OnUpgradeFlag(); }, BuyButton::ButtonColor::Green,
                fmt::format("Lv. {}", level)));
            // Needed because a button once set up for the maximum level was made unavailable by
            // the branch below.
            button->SetButtonAvailable(true, std::nullopt);
        }
    } else {
        if (m_nextLevelText) {
            m_nextLevelText->SetText(QuarnLocalization::Get("Flag_LevelEffect_Max"));
        }
        if (button != nullptr) {
            button->Setup(BuyButton::BuyButtonSetting(fmt::format("Lv. {}\n(Max)", level), {},
                                                      BuyButton::ButtonColor::Gray));
            button->SetButtonAvailable(false, std::nullopt);
        }
    }
    UpdateLock();
    // Lets rows that depend on this flag check their lock. Their handler calls UpdateLock and not
    // UpdateUI, so the event does not set off another round of itself.
    Bus::Send<Bus::CheckFlagLock>();
}

// Locked while the required flag is below its limit: with a limit of 20, level 19 keeps the lock
// and level 20 lifts it. A row without a required flag is never locked.
void FlagItem::UpdateLock() {
    m_isLocked = !m_flagConfig.limitAbilityName.empty() &&
                 SavedLevel(m_flagConfig.limitAbilityName) < m_flagConfig.limitAbilityLevel;
    if (m_lock) {
        m_lock->SetActive(m_isLocked);
    }
}

// Only a locked row looks again, so this event can open a row but not lock one.
void FlagItem::CheckUnlock(Event::EventArgs&) {
    if (m_isLocked) {
        UpdateLock();
    }
}

// The buy button's action; it raises the level by one and charges nothing itself.
void FlagItem::OnUpgradeFlag() {
    const int level = SavedLevel(m_flagConfig.abilityName);
    SetSavedLevel(level + 1);
    // Has to be logged before UpdateUI, which overwrites costName and costAmount with the price of
    // the next step.
    Log::LogManager::Instance()->SendFlagEnhanceLog(costName, costAmount, m_flagConfig.abilityName,
                                                    level + 1);
    UpdateUI();
    if (m_upgradeToMaxBtn) {
        // Asked after UpdateUI, so the button already carries the next step's price: the shortcut
        // appears only if at least one more level can be paid for. At the maximum level the button
        // is unavailable and the shortcut stays hidden.
        const bool affordable =
            m_btnUpgrade && m_btnUpgrade->IsButtonAvailable() && m_btnUpgrade->IsResourcesEnough();
        m_upgradeToMaxBtn->SetActive(affordable);
    }
    if (m_upgradeToMaxTxt) {
        m_upgradeToMaxTxt->SetText(
            fmt::format("<color=#0F0>\u25B2 </color>Lv. {}", GetCanUpgradeLevel()));
    }
    // Tells OnLateUpdate to skip one pass, so the pointer release that made this purchase does not
    // hide the shortcut just shown.
    m_isLevelUpThisFrame = true;
    Bus::Send<Bus::OnFlagUpgrade>();
}

// Plays the upgrades through on copies of both balances and returns the level reached, leaving the
// save unchanged. From level 8 with 1 stone and plenty of leaves, it pays leaves to 9, the stone
// to 10, leaves up to 19, then stops because level 19 needs 2 stones.
int FlagItem::GetCanUpgradeLevel() const {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    int level = SavedLevel(m_flagConfig.abilityName);
    if (save == nullptr) {
        return level;
    }
    Framework::Decimal stones(save->Currency_FlagStone.Value());
    Framework::Decimal leaves(save->Currency_FlagLeaf.Value());
    while (level < m_flagConfig.maxLevel) {
        const auto [name, price] = StepPrice(m_flagConfig, level);
        Framework::Decimal& left = name == kStone ? stones : leaves;
        // The first step that cannot be paid ends the count, even if the other currency has plenty
        // left, since levels cannot be skipped.
        if (left < price) {
            break;
        }
        left -= price;
        ++level;
    }
    return level;
}

// Unlike the single upgrade, this one takes the currencies itself. GetTotalCost must therefore add
// up the same steps that StepPrice prices, or the charge would differ from what GetCanUpgradeLevel
// found affordable.
void FlagItem::OnClickUpgradeToMax() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    const int from = SavedLevel(m_flagConfig.abilityName);
    // Read before anything is deducted, because the reachable level depends on the current
    // balances.
    const int to = GetCanUpgradeLevel();
    const auto costs = m_flagConfig.GetTotalCost(from, to);
    // Leaves are always charged before stones, whatever order the cost list has.
    for (const char* currency : {kLeaf, kStone}) {
        for (const auto& cost : costs) {
            if (cost->ItemName() == currency) {
                auto& field =
                    cost->ItemName() == kLeaf ? save->Currency_FlagLeaf : save->Currency_FlagStone;
                field.Add(-cost->ItemAmount().ToInt64(), Log::ResourceReason::UpgradeFlag);
            }
        }
    }
    SetSavedLevel(to);
    Log::LogManager::Instance()->SendFlagMaxLog(costs, m_flagConfig.abilityName, to);
    UpdateUI();
    m_isLevelUpThisFrame = true;
    Bus::Send<Bus::OnFlagUpgrade>();
    // The currencies were changed here and not by a buy button, so the buttons that show prices
    // are told to refresh.
    Bus::Send<Bus::UpdateCurrencyButtonText>();
}

void FlagItem::OnClickInfo() {
    const int level = SavedLevel(m_flagConfig.abilityName);
    std::string content = QuarnLocalization::Get("Flag_Info_Content") + "\n\n";
    // Lists each multiple of ten up to the maximum, so a maximum of 45 ends at 40. Milestones
    // already reached, including one equal to the current level, get the colour FFF and later ones
    // 999.
    for (int milestone = 10; milestone <= m_flagConfig.maxLevel; milestone += 10) {
        content += fmt::format("<align=\"left\"><color=#{}>Lv.{}: {}\n",
                               level < milestone ? "999" : "FFF", milestone,
                               QuarnLocalization::Get(fmt::format(
                                   "Flag_LevelEffect_{}_{}", m_flagConfig.abilityName, milestone)));
    }
    Dialog::DialogManager::Instance()->Show(
        Fill(QuarnLocalization::Get("Flag_Info_Title"),
             Game::BuffHelper::GetBuffString(m_flagConfig.abilityName)),
        content, [](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
        });
}

// Listens only while enabled; OnDisable drops the subscription, so enabling again does not
// register the row twice.
void FlagItem::OnEnable() {
    subscriptions_.Add(Bus::Subscribe<Bus::CheckFlagLock>(this, &FlagItem::CheckUnlock));
}

void FlagItem::OnDisable() {
    subscriptions_.Clear();
}

// Any pointer release hides the upgrade-to-max shortcut, except in the pass right after a
// level-up. Running late in the frame lets click handlers set the flag first. Without an input
// source the shortcut stays until the next UpdateUI.
void FlagItem::OnLateUpdate() {
    if (m_isLevelUpThisFrame) {
        m_isLevelUpThisFrame = false;
        return;
    }
    if (m_upgradeToMaxBtn && m_upgradeToMaxBtn->ActiveSelf() && input != nullptr &&
        input->GetPointerUp()) {
        m_upgradeToMaxBtn->SetActive(false);
    }
}

}  // namespace Quarn::Lobby
