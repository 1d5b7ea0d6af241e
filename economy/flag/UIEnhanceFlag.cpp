// UIEnhanceFlag: the flag panel: every flag's row and the reset that refunds them all.
#include "economy/flag/UIEnhanceFlag.h"

#include "economy/flag/FlagItem.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "framework/analytics/LogManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceFlagConfig.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/LogEnums.h"

namespace Quarn::Lobby {
namespace {

using Localization::QuarnLocalization;

// A non-owning pointer: a table passed to SetConfig has to outlive its use here. While it is null,
// Config falls back to the configuration assets.
const Game::EnhanceFlagConfig* g_config = nullptr;

}  // namespace

void UIEnhanceFlag::SetConfig(const Game::EnhanceFlagConfig* config) {
    g_config = config;
}

const Game::EnhanceFlagConfig* UIEnhanceFlag::Config() {
    if (g_config != nullptr) {
        return g_config;
    }
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->EnhanceFlagConfig()
                                            : nullptr;
}

// Fills the rows, then listens for upgrades until OnDestroy. The subscription is made here and not
// in OnOpenPanel, so reopening the panel doesn't add a second one.
void UIEnhanceFlag::OnStart() {
    InitFlags();
    subscriptions_.Add(Bus::Subscribe<Bus::OnFlagUpgrade>(this, &UIEnhanceFlag::OnFlagUpgrade));
}

void UIEnhanceFlag::OnOpenPanel() {
    InitFlags();
}

void UIEnhanceFlag::OnDestroy() {
    subscriptions_.Clear();
    UIPanel::OnDestroy();
}

// Pairs items and table rows by index. Table rows beyond the last item get no display, yet they
// still count for the reset button and the refund, which both walk the table.
void UIEnhanceFlag::InitFlags() {
    const Game::EnhanceFlagConfig* table = Config();
    // A missing table counts as zero rows, so each item takes the hiding branch below and the null
    // pointer is never indexed.
    const std::size_t rows = table != nullptr ? table->flagDatas.size() : 0;
    for (std::size_t i = 0; i < m_flagItems.size(); ++i) {
        FlagItem* item = m_flagItems[i].Get();
        if (item == nullptr) {
            continue;
        }
        if (i >= rows) {
            Engine::Log::Error("UIEnhanceFlag: no flag row for item {}", i);
            item->GetSceneObject().SetActive(false);
            continue;
        }
        item->Setup(table->flagDatas[i]);
    }
    RefreshButtonStatus();
}

// Scans the saved levels instead of the displayed rows, so the result holds even for flags without
// an item.
void UIEnhanceFlag::RefreshButtonStatus() {
    bool any = false;
    if (const Game::EnhanceFlagConfig* table = Config()) {
        for (const auto& row : table->flagDatas) {
            any = any || FlagItem::SavedLevel(row.abilityName) > 0;
        }
    }
    SetResetButtonEnabled(any);
}

// Keeps three things in step: the flag that OnReset checks, whether the image takes clicks, and
// the cover, which is active exactly when the button is off.
void UIEnhanceFlag::SetResetButtonEnabled(bool isEnabled) {
    resetEnabled_ = isEnabled;
    if (Engine::Image* image = m_RestButtonImg.Get()) {
        image->raycastTarget = isEnabled;
    }
    if (Engine::SceneObject* effect = m_RestButtonEffect.Get()) {
        effect->SetActive(!isEnabled);
    }
}

void UIEnhanceFlag::OnFlagUpgrade(Event::EventArgs&) {
    // A row sends this after storing its level, so the button can be switched on without scanning
    // the table again.
    SetResetButtonEnabled(true);
    Bus::Send<Bus::UpdateRedDot>(std::string("Enhance.Flag"));
}

// Adds up the cost from level 0 to each saved level and merges it into at most two entries. It
// changes nothing, but it depends on the saved levels, so it has to run before they are cleared.
std::vector<Common::QuarnItem> UIEnhanceFlag::RefundOf(const Game::EnhanceFlagConfig& table) {
    Framework::Decimal leaves;
    Framework::Decimal stones;
    for (const auto& row : table.flagDatas) {
        const int level = FlagItem::SavedLevel(row.abilityName);
        if (level <= 0) {
            continue;
        }
        for (const auto& cost : row.GetTotalCost(0, level)) {
            if (cost->ItemName() == "Currency_FlagLeaf") {
                leaves += cost->ItemAmount();
            } else if (cost->ItemName() == "Currency_FlagStone") {
                stones += cost->ItemAmount();
            } else {
                // An unknown currency is logged and left out of the refund.
                Engine::Log::Error("Unexpect currency: {}", cost->ItemName());
            }
        }
    }
    std::vector<Common::QuarnItem> rewards;
    if (leaves > Framework::Decimal(0)) {
        rewards.emplace_back("Currency_FlagLeaf", leaves);
    }
    if (stones > Framework::Decimal(0)) {
        rewards.emplace_back("Currency_FlagStone", stones);
    }
    return rewards;
}

// The order matters: work out the refund, clear the levels, grant the items, then redraw from the
// finished save. It ends by switching the reset button off, so a repeated call returns at the
// guard.
void UIEnhanceFlag::OnReset() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const Game::EnhanceFlagConfig* table = Config();
    // The flag is tested here as well as on the image, so a call that doesn't come through a click
    // is also refused while no reset is offered.
    if (save == nullptr || table == nullptr || !resetEnabled_) {
        return;
    }
    // Taken while the levels are still stored; after the loop below the result would be empty.
    const std::vector<Common::QuarnItem> rewards = RefundOf(*table);
    // Levels go to 0 before the refund is granted, so no moment holds both.
    for (const auto& row : table->flagDatas) {
        if (FlagItem::SavedLevel(row.abilityName) > 0) {
            save->Flags.Set(row.abilityName, 0);
        }
    }
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(
        QuarnLocalization::Get("Common_OK"),
        [](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
        },
        BuyButton::ButtonColor::Blue);
    Dialog::DialogManager::Instance()->Show(QuarnLocalization::Get("Flag_Return"), "",
                                            std::move(buttons), rewards);
    // The save takes shared pointers while the dialog takes plain items, so the same refund is
    // copied into a second list.
    std::vector<std::shared_ptr<Common::QuarnItem>> grant;
    for (const Common::QuarnItem& item : rewards) {
        grant.push_back(std::make_shared<Common::QuarnItem>(item));
    }
    save->GetItems(grant, Log::ResourceReason::ResetFlag);
    Log::LogManager::Instance()->SendFlagResetLog();
    // Rows are redrawn only once all levels are 0 and the refund is in the save, so locks that
    // depend on another flag close again here.
    for (const auto& item : m_flagItems) {
        if (FlagItem* row = item.Get()) {
            row->UpdateUI();
        }
    }
    RefreshButtonStatus();
    Bus::Send<Bus::UpdateRedDot>(std::string("Enhance.Flag"));
}

}  // namespace Quarn::Lobby
