// BusEvents: the catalogue of every event the game sends or hears on the bus.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/BusEvent.h"

namespace Quarn::Common {
class BuyButtonSetting;
class QuarnItem;
}  // namespace Quarn::Common
namespace Quarn::Main {
enum class GameMode : std::int32_t;
}
namespace Quarn::Lobby {
enum class UnlockSys : std::int32_t;
}
namespace Quarn::Store {
class IAPProductConfig;
}
namespace Engine {
class SceneObject;
}
namespace Quarn::Game {
struct BuffData;
struct ScrollData;
enum class ScrollType;
class AreaNode;
}  // namespace Quarn::Game

namespace Quarn::Bus {

using ItemList = std::vector<std::shared_ptr<Common::QuarnItem>>;
using ScrollList = std::vector<const Game::ScrollData*>;
using ScrollTypeList = std::vector<Game::ScrollType>;
using BuffList = std::vector<Game::BuffData>;
/// Gives a fresh offer of buffs (a choice pickup's re-draw).
using BuffRefresh = std::function<BuffList()>;

// One line per event: X(name, payload element types...). The name is the event's text on the
// bus, exactly; receivers that accept other shapes as well (authored buttons send no payload)
// say so where they read them.
#define QUARN_BUS_EVENTS(X)                                                                     \
    /* loading icon and scene flow */                                                           \
    X(ShowLoadingIcon)                                                                          \
    X(HideLoadingIcon)                                                                          \
    X(EnterLobby)                                                                               \
    X(OnLeaveLobby)   /* a run is starting: lobby panels are released */                        \
    X(OnLeaveInLobby) /* every scene is being left (restart, clock failure) */                  \
    X(OnLeaveInGame)  /* the run is being left: run panels and pools are released */            \
    X(ChangeMode, Main::GameMode)                                                               \
    /* game clock roll-over */                                                                  \
    X(NewDay)                                                                                   \
    X(NewWeek)                                                                                  \
    X(NewMonth)                                                                                 \
    /* interface */                                                                             \
    X(Toast, std::string)        /* the text to show */                                         \
    X(UpdateRedDot, std::string) /* the red-dot key whose subtree is re-evaluated */            \
    X(UpdateCurrencyButtonText)                                                                 \
    X(ShowAD, std::function<void()>) /* run when the reward is earned; [callback, bool] also */ \
    X(ScrollBook_ClickInfoByScroll, const Game::ScrollData*)                                    \
    X(ScrollBook_ScrollViewOnly, const Game::ScrollData*)                                       \
    X(RefreshQuestUI)                                                                           \
    /* sent by authored buttons only */                                                         \
    X(OpenSetting)                                                                              \
    X(OpenLang)                                                                                 \
    X(OpenTransferData)                                                                         \
    X(OpenDiscord)                                                                              \
    X(OpenReportPanel, std::string) /* who reports whom */                                      \
    X(OpenChoosePanel, Main::GameMode, std::function<void(Main::GameMode)>)                     \
    X(OpenChapterQuest)                                                                         \
    X(NoStamina)                                                                                \
    X(OnClickAddStamina)                                                                        \
    X(IdleIncome)                                                                               \
    X(FastPlay)                                                                                 \
    X(GoStore)                                                                                  \
    X(GoTalent)                                                                                 \
    X(GoPet)                                                                                    \
    X(GoChallenge)                                                                              \
    X(OnLangChanged)                                                                            \
    X(UnlockSys, Lobby::UnlockSys)                                                              \
    X(UnlockSysQueue, Lobby::UnlockSys)                                                         \
    X(RegisterLock, Lobby::UnlockSys, Engine::SceneObject*) /* the lock symbol */               \
    X(UnlockNext)                                                                               \
    X(Tutorial_GoldUpgrade)                                                                     \
    X(OnEnhanceGoldOpen)                                                                        \
    X(OpenQuest)                                                                                \
    X(OpenRenamePanel)                                                                          \
    X(OpenStatus)                                                                               \
    X(OpenMapPanel)                                                                             \
    /* lobby panels the hub opens (several of their screens come later) */                      \
    X(OnClickChallenge, std::string) /* challenge id: "Main", "Sub1" .. "Sub4" */               \
    X(OpenTalentPanel)                                                                          \
    X(OpenFlagPanel)                                                                            \
    X(OpenBlackMarket)                                                                          \
    X(OpenScrollStore)                                                                          \
    X(OpenTutorialPanel, std::string) /* the step: "GoldUpgrade" or "StartBtn" */               \
    X(OpenStoryRank)                                                                            \
    X(OpenTowerRank)                                                                            \
    X(OpenVipCard)                                                                              \
    X(OpenSalePack, const Store::IAPProductConfig*)                                             \
    X(OpenPetPanel)                                                                             \
    X(OpenPetDetailPanel, std::string) /* the pet id */                                         \
    X(OpenPetDeployPanel, std::string) /* the pet id */                                         \
    X(OpenPetSelectDeployPanel, int)   /* the slot index */                                     \
    X(OpenGachaInfo)                                                                            \
    X(OpenMasteryPanel, std::string) /* the mastery type */                                     \
    /* economy and challenges */                                                                \
    X(OnGetProduct, std::string) /* the product key */                                          \
    X(EnhanceGold)                                                                              \
    X(DrawCard, const Common::BuyButtonSetting*, ItemList) /* [buy again, null, items] also */  \
    X(DrawPet, const Common::BuyButtonSetting*, ItemList)  /* [buy again, null, items] also */  \
    X(OnPetUpgraded, std::string)                          /* the pet id */                     \
    X(StartChallenge, std::string, int)                    /* challenge id, level */            \
    X(SweepChallenge, std::string, int)                    /* challenge id, level */            \
    /* operator messages, relayed to the chat channels */                                       \
    X(NotifyDiscord_DEV, std::string)                                                           \
    X(NotifyDiscord_Report, std::string)                                                        \
    X(NotifyDiscord_Transfer, std::string)                                                      \
    X(NotifyDiscord_Error, std::string)                                                         \
    /* the run */                                                                               \
    X(GameStart)                                                                                \
    X(GameOver, bool)                                /* false: the player left or died */       \
    X(ReviveByAbility)                               /* the hero died with a revive left */     \
    X(UseActiveSkill, std::string)                   /* the skill button's skill name */        \
    X(Victory, bool)                                 /* true */                                 \
    X(StartSelectScroll, ScrollList, ScrollTypeList) /* the offer and its kinds */              \
    X(StartSelectWeapon, ScrollList, ScrollTypeList) /* + [int, int] from the blacksmith */     \
    X(GetAndShowScroll, ScrollList)                                                             \
    X(GetScroll, ScrollList) /* the scroll manager grants each listed scroll */                 \
    X(YouAreDead)            /* the hero died with no revive charge left */                     \
    X(OpenRevivePanel)       /* a revive charge was just spent */                               \
    X(ReviveByAD)                                                                               \
    X(ReviveByGem)                                                                              \
    X(LoadRecoverScroll, const Game::ScrollData*, int, Event::EventArgs) /* resumed scroll */   \
    X(TriggerNextArea, const Game::AreaNode*) /* the node the portal leads to */                \
    X(TriggerNextChallenge)                   /* a tower boss died: its next level follows */   \
    X(MeetAngel, int)                         /* the character's level */                       \
    X(MeetDevil, int)                                                                           \
    X(MeetMerchant, int)                                                                        \
    X(MeetBlackSmith, ScrollList, ScrollTypeList)                                               \
    X(RefreshChooseBuff, BuffList)                 /* a choice pickup was given its buffs */    \
    X(StartChooseBuff, BuffList, int, BuffRefresh) /* offer, refresh cost, re-draw */

#define QUARN_BUS_DECLARE(name, ...) using name = BusEvent<#name __VA_OPT__(, ) __VA_ARGS__>;
QUARN_BUS_EVENTS(QUARN_BUS_DECLARE)
#undef QUARN_BUS_DECLARE

#ifndef NDEBUG
/// A developer's jump to the area node (layer number from 1, index). Only in builds with
/// assertions, and outside the catalogue, so no authored button can name it.
using DebugJumpArea = BusEvent<"DebugJumpArea", int, int>;
#endif

/// Every declared event name, in catalogue order.
inline constexpr std::string_view kDeclaredEvents[] = {
#define QUARN_BUS_NAME(id, ...) id::name,
    QUARN_BUS_EVENTS(QUARN_BUS_NAME)
#undef QUARN_BUS_NAME
};

/// Whether the catalogue declares the name (authored buttons name their events in data).
constexpr bool IsDeclared(std::string_view name) {
    for (std::string_view declared : kDeclaredEvents) {
        if (declared == name) {
            return true;
        }
    }
    return false;
}

}  // namespace Quarn::Bus
