// LobbyStepCheckS3Gift: hands out the remote gifts addressed to this player.
#include "lobby/startup/LobbyStepCheckS3Gift.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;

// Works through a copy of the remote gift list, one gift at a time: a gift already counted in the
// save or not addressed to the player is skipped, and the rest are granted, recorded, saved and
// shown in turn. IsForPlayer decides on the address, while the save's ProductPurchaseTimes, keyed
// by gift id, is what stops a repeat. Execute suspends on each dialog, so the current save is
// looked up anew for every gift. The order grant, record, save, show must be kept.
bool LobbyStepCheckS3Gift::IsForPlayer(const Network::Gift& gift, std::string userId) {
    // The gift list must hold ids without dashes, since only this side is stripped: "ab-12-cd"
    // becomes "ab12cd" and matches an entry "ab12cd".
    userId.erase(std::remove(userId.begin(), userId.end(), '-'), userId.end());
    for (const std::string& id : gift.player_ids) {
        // An empty user id can match only the two markers; without the test for empty, a blank
        // entry in the list would match every player who has no id.
        if (id == kAllPlayers || id == kAllPlayersOld || (!userId.empty() && id == userId)) {
            return true;
        }
    }
    return false;
}

Engine::Task<void> LobbyStepCheckS3Gift::Execute(Engine::CancellationToken token) {
    if (token.IsCancelled()) {
        co_return;
    }
    const Network::GiftConfig* config = Network::S3ConfigManager::Instance()->GetGiftConfig();
    if (config == nullptr) {
        co_return;
    }
    // A copy: a new download may replace the list while a dialog waits.
    const std::vector<Network::Gift> gifts = config->gifts;
    for (const Network::Gift& gift : gifts) {
        Common::GameSave* save = Common::GameSaveManager::CurrentSave();
        if (save == nullptr) {
            co_return;
        }
        // A missing id counts as 0. The count set further down also covers duplicates within one
        // list: the second gift with the same id is skipped.
        if (save->ProductPurchaseTimes.GetValueOrDefault(gift.gift_id, 0) > 0 ||
            !IsForPlayer(gift, save->UserID.Value().value_or(std::string()))) {
            continue;
        }
        std::vector<std::shared_ptr<Common::QuarnItem>> items;
        for (const auto& [name, amount] : gift.rewards) {
            items.push_back(std::make_shared<Common::QuarnItem>(name, Framework::Decimal(amount)));
        }
        try {
            save->GetItems(items, "Gift_" + gift.gift_id);
        } catch (const std::exception& error) {
            // Nothing of it was granted: it stays unrecorded for a corrected gift file.
            Engine::Log::Error("LobbyStepCheckS3Gift: the gift {} cannot be granted: {}",
                               gift.gift_id, error.what());
            continue;
        }
        // Reached only when GetItems did not throw, so a failed gift keeps its count and is tried
        // at the next entry.
        save->ProductPurchaseTimes.Set(gift.gift_id, 1);
        // Written before the dialog: a crash while it shows must not pay the gift again.
        if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
            keeper->SaveGame();
        }
        // Shared between this coroutine and the button's handler, so the flag stays valid
        // whichever of them ends last.
        auto isOpen = std::make_shared<bool>(true);
        std::vector<Common::QuarnItem> shown;
        for (const auto& item : items) {
            shown.push_back(*item);
        }
        std::vector<Dialog::DialogButtonSetting> buttons;
        buttons.emplace_back(
            QuarnLocalization::Get("Common_OK"),
            [isOpen](Dialog::UIDialog* dialog) {
                dialog->ClosePanel();
                *isOpen = false;
            },
            BuyButton::ButtonColor::Green);
        Engine::Task<Dialog::UIDialog*> dialog =
            Dialog::DialogManager::Instance()->Show(QuarnLocalization::Get("Common_YouGet"),
                                                    gift.msg, std::move(buttons), std::move(shown));
        // Two waits follow: this one for the dialog to be shown, the next for its button to clear
        // the flag.
        co_await dialog;
        auto closed = Engine::WaitUntil([isOpen] { return !*isOpen; }, token);
        co_await closed;
    }
    auto frame = Engine::NextFrame(token);
    co_await frame;
}

}  // namespace Quarn::Lobby
