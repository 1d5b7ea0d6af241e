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

namespace {

bool IsOpen(const Common::GameSave& save, Lobby::UnlockSys system) {
    return save.SystemLock.GetValueOrDefault(std::string(Lobby::ToString(system))) > 0;
}

using Resource = Common::LoggedLong Common::GameSave::*;

/// A node lit while the system is open and the live save's counted resource reaches least; with
/// bind, every change of that resource in the save queues it.
void CountRule(RedDot::RedDotManager& redDots, const char* key, const char* parent,
               Lobby::UnlockSys system, Resource resource, std::int64_t least, bool bind) {
    redDots.RegisterNode(
        key,
        [system, least, resource] {
            const Common::GameSave* live = Common::GameSaveManager::CurrentSave();
            return live != nullptr && IsOpen(*live, system) && (live->*resource).Value() >= least;
        },
        parent);
    if (Common::GameSave* live = Common::GameSaveManager::CurrentSave(); bind && live != nullptr) {
        redDots.Bind(key, live->*resource);
    }
}

}  // namespace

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
    RedDot::RedDotManager* redDots = RedDot::RedDotManager::Instance();
    redDots->RegisterNode(RedDot::RedDotKeys::Enhance::Main, {}, "");
    redDots->RegisterNode(
        RedDot::RedDotKeys::Enhance::GoldEnhance,
        [] {
            const Common::GameSave* live = Common::GameSaveManager::CurrentSave();
            const Game::EnhanceGoldConfig* config = Lobby::UIEnhanceGold::Config();
            if (live == nullptr || config == nullptr || config->GetCandidates(*live).empty()) {
                return false;
            }
            const int total = Lobby::UIEnhanceGold::GetUpgradeLevel();
            return total < Lobby::UIEnhanceGold::GetMaxLevel() &&
                   Framework::Decimal(live->Currency_Gold.Value()) >=
                       Lobby::UIEnhanceGold::GetUpgradeGold(total);
        },
        RedDot::RedDotKeys::Enhance::Main);
    {
        // The bindings follow one save record: made again only for a new one.
        Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
        const bool bind = save != nullptr && keeper != nullptr &&
                          redDots->FirstBindingOf(keeper, keeper->SaveGeneration());
        namespace Keys = RedDot::RedDotKeys;
        using Common::GameSave;
        redDots->RegisterNode(Keys::Store::Main, {}, "");
        CountRule(*redDots, Keys::Store::ScrollTicketNormal1, Keys::Store::Main,
                  Lobby::UnlockSys::Store, &GameSave::Currency_ScrollTicket_Normal, 1, bind);
        CountRule(*redDots, Keys::Store::ScrollTicketNormal10, Keys::Store::Main,
                  Lobby::UnlockSys::Store, &GameSave::Currency_ScrollTicket_Normal, 10, bind);
        CountRule(*redDots, Keys::Store::ScrollTicketEpic1, Keys::Store::Main,
                  Lobby::UnlockSys::Store, &GameSave::Currency_ScrollTicket_Epic, 1, bind);
        CountRule(*redDots, Keys::Store::ScrollTicketEpic10, Keys::Store::Main,
                  Lobby::UnlockSys::Store, &GameSave::Currency_ScrollTicket_Epic, 10, bind);
        redDots->RegisterNode(Keys::Enhance::Pet, {}, Keys::Enhance::Main);
        CountRule(*redDots, Keys::Enhance::DrawPet35, Keys::Enhance::Pet, Lobby::UnlockSys::Pet,
                  &GameSave::Currency_PetGachaCoin, 30, bind);
        CountRule(*redDots, Keys::Enhance::DrawPet350, Keys::Enhance::Pet, Lobby::UnlockSys::Pet,
                  &GameSave::Currency_PetGachaCoin, 300, bind);
    }
    redDots->UpdateAll();
}

}  // namespace Quarn::Content
