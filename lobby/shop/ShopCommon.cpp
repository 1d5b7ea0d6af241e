// ShopCommon: the small steps every shop screen shares.
#include "lobby/shop/ShopCommon.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/MainConfig.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "scrolls/ScrollData.h"

namespace Quarn::Lobby::Shop {

using Localization::QuarnLocalization;

// Gives the shop screens shared access to the live save, the reward dialog, localized names and
// the switches of the remote configuration. The helpers keep no state of their own: they ask the
// save or configuration manager again on each call, so a changed save or configuration is picked
// up the next time. A missing one is answered with null, a skipped step or a default.
Common::GameSave* LiveSave(const char* who) {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        Engine::Log::Error("{}: no save", who);
    }
    return save;
}

void SaveNow() {
    if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
        keeper->SaveGame();
    }
}

void ShowYouGet(std::vector<Common::QuarnItem> items) {
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(
        QuarnLocalization::Get("Common_OK"),
        [](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
        },
        BuyButton::ButtonColor::Green);
    // The task is detached rather than awaited, so the caller carries on without waiting for the
    // player to press the button.
    Dialog::DialogManager::Instance()
        ->Show(QuarnLocalization::Get("Common_YouGet"), "", std::move(buttons), std::move(items))
        .Detach();
}

void ShowYouGet(const ItemList& items) {
    std::vector<Common::QuarnItem> shown;
    shown.reserve(items.size());
    // Copies the items themselves, not the pointers, so the dialog's list is separate from the
    // caller's objects.
    for (const auto& item : items) {
        shown.push_back(*item);
    }
    ShowYouGet(std::move(shown));
}

std::string ScrollName(const Game::ScrollData& scroll) {
    // An explicit key wins; otherwise one is built from Name, so a scroll named Fire looks up
    // "Scroll_Fire_Name".
    if (!scroll.localizationKeyName.empty()) {
        return QuarnLocalization::Get(scroll.localizationKeyName);
    }
    return QuarnLocalization::Get(fmt::format("Scroll_{}_Name", scroll.Name));
}

std::string LocalizedText(const std::string& key) {
    return QuarnLocalization::Get(key);
}

void ReportBadFormat(const std::string& key) {
    Engine::Log::Error("The text of {} is no format for its values", key);
}

namespace {

const Network::MainConfig* Config() {
    return Network::S3ConfigManager::IsExist()
               ? Network::S3ConfigManager::Instance()->GetMainConfig()
               : nullptr;
}

}  // namespace

bool IsHiddenProduct(const std::string& key) {
    const Network::MainConfig* config = Config();
    // Without a configuration, or with one that has no hide_iap list, no product is hidden. The
    // comparison below is exact, including case.
    if (config == nullptr || !config->hide_iap()) {
        return false;
    }
    const auto& hidden = *config->hide_iap();
    return std::find(hidden.begin(), hidden.end(), key) != hidden.end();
}

bool IsAdEnabled() {
    const Network::MainConfig* config = Config();
    return config == nullptr || config->ad_enable();
}

}  // namespace Quarn::Lobby::Shop
