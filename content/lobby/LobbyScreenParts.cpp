// LobbyScreenParts: the lobby scene's small live parts (top bar, lobby rules).
#include "content/lobby/LobbyScreenParts.h"

#include <fmt/format.h>

#include "economy/enhance/UIEnhanceGold.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/NumberFormat.h"
#include "lobby/StaminaManager.h"
#include "lobby/account/AccountText.h"
#include "lobby/reddot/RedDotKeys.h"
#include "lobby/reddot/RedDotManager.h"
#include "lobby/unlock/UnlockEvents.h"
#include "lobby/unlock/UnlockSys.h"

namespace Quarn::Content {
namespace {

void SetIfChanged(Engine::Text* label, const std::string& text) {
    if (label != nullptr && label->GetText() != text) {
        label->SetText(text);
    }
}

std::string Amount(std::int64_t value) {
    return Framework::NumberFormat::Format(value, "N0");
}

}  // namespace

void LobbyTopBar::OnUpdate() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    sinceStaminaCheck_ += GetWorld().GetTime().unscaledDeltaTime;
    if (sinceStaminaCheck_ >= 1.0f) {
        sinceStaminaCheck_ = 0.0f;
        Game::StaminaManager::Instance()->UpdateStamina();
    }
    SetIfChanged(playerName.Get(),
                 Lobby::EscapeRichText(save->PlayerName.Value().value_or(std::string())));
    SetIfChanged(
        currencies.Get(),
        fmt::format(
            "{} {}    {} {}    {} {}/{}", Localization::QuarnLocalization::Get("Lobby_Gold"),
            Amount(save->Currency_Gold.Value()), Localization::QuarnLocalization::Get("Lobby_Gem"),
            Amount(save->Currency_Gem.Value()),
            Localization::QuarnLocalization::Get("Lobby_Stamina"),
            Amount(save->CurrentStamina.Value()), Amount(save->CurrentMaxStamina())));
}

void LobbyRules::OnStart() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // Coming back from a run: what the run granted is written at once.
    if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
        keeper->SaveGame();
    }
    if (save != nullptr) {
        auto queueWhenMissing = [save](Lobby::UnlockSys system, bool reached) {
            if (reached &&
                save->SystemLock.GetValueOrDefault(std::string(Lobby::ToString(system))) <= 0) {
                Bus::Send<Bus::UnlockSysQueue>(system);
            }
        };
        queueWhenMissing(Lobby::UnlockSys::GoldUpgrade, true);
        queueWhenMissing(Lobby::UnlockSys::Challenge, save->PassedMode.Value() >= 1);
    }
}

}  // namespace Quarn::Content
