// LobbyScreenParts: the lobby scene's small live parts (lobby rules).
#include "content/lobby/LobbyScreenParts.h"

#include "economy/enhance/UIEnhanceGold.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "lobby/reddot/RedDotKeys.h"
#include "lobby/reddot/RedDotManager.h"
#include "lobby/unlock/UnlockEvents.h"
#include "lobby/unlock/UnlockSys.h"

namespace Quarn::Content {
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
