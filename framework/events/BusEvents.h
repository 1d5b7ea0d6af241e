// BusEvents: the catalogue of every event the game sends or hears on the bus.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/BusEvent.h"
#include "framework/save/QuarnItem.h"
#include "framework/vocab/GameMode.h"

namespace Quarn::Bus {

// The catalogue names every event once. Events whose payload is made of the foundation's own
// types (and the engine's and the standard library's) are declared here in full:
// X(name, payload element types...). The name is the event's text on the bus, exactly;
// receivers that accept other shapes as well (authored buttons send no payload) say so where
// they read them.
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
    X(UnlockNext)                                                                               \
    X(Tutorial_GoldUpgrade)                                                                     \
    X(OnEnhanceGoldOpen)                                                                        \
    X(OpenQuest)                                                                                \
    X(OpenRenamePanel)                                                                          \
    /* lobby panels the hub opens (several of their screens come later) */                      \
    X(OnClickChallenge, std::string) /* challenge id: "Main", "Sub1" .. "Sub4" */               \
    X(OpenTalentPanel)                                                                          \
    X(OpenFlagPanel)                                                                            \
    X(CheckFlagLock) /* a flag row redrew: locked rows check their requirement again */         \
    X(OnFlagUpgrade) /* a flag level was bought */                                              \
    X(OpenBlackMarket)                                                                          \
    X(OpenScrollStore)                                                                          \
    X(OpenTutorialPanel, std::string) /* the step: "GoldUpgrade" or "StartBtn" */               \
    X(OpenStoryRank)                                                                            \
    X(OpenTowerRank)                                                                            \
    X(OpenVipCard)                                                                              \
    X(OpenPetPanel)                                                                             \
    X(OpenPetDetailPanel, std::string) /* the pet id */                                         \
    X(OpenPetDeployPanel, std::string) /* the pet id */                                         \
    X(OpenPetSelectDeployPanel, int)   /* the slot index */                                     \
    X(OpenGachaInfo)                                                                            \
    X(OpenMasteryPanel, std::string) /* the mastery type */                                     \
    /* economy and challenges */                                                                \
    X(OnGetProduct, std::string) /* the product key */                                          \
    X(UpdateVIPCard)             /* a card's daily gift was taken */                            \
    X(OnClickStamina)            /* the resource bar's stamina button; nothing hears it */      \
    X(EnhanceGold)                                                                              \
    X(OnPetUpgraded, std::string) /* the pet id */                                              \
    X(OnPetEquip)                 /* a pet was deployed or taken out of its slot */             \
    X(OpenEquipPet, std::string)  /* the pet id picked for the slot being filled */             \
    X(OpenPetTrainPanel)                                                                        \
    X(ScrollBook_RefreshList)                                                                   \
    X(StartChallenge, std::string, int) /* challenge id, level */                               \
    X(SweepChallenge, std::string, int) /* challenge id, level */                               \
    X(UpdateChallengeInfo)              /* a challenge's tickets or rewards changed */          \
    X(Tutorial_StartBtn)                /* a fresh account is pointed at the start button */    \
    /* operator messages, relayed to the chat channels */                                       \
    X(NotifyDiscord_DEV, std::string)                                                           \
    X(NotifyDiscord_Report, std::string)                                                        \
    X(NotifyDiscord_Transfer, std::string)                                                      \
    X(NotifyDiscord_Error, std::string)                                                         \
    /* the run */                                                                               \
    X(GameStart)                                                                                \
    X(GameOver, bool)              /* false: the player left or died */                         \
    X(ReviveByAbility)             /* the hero died with a revive left */                       \
    X(UseActiveSkill, std::string) /* the skill button's skill name */                          \
    X(Victory, bool)               /* true */                                                   \
    X(YouAreDead)                  /* the hero died with no revive charge left */               \
    X(OpenRevivePanel)             /* a revive charge was just spent */                         \
    X(ReviveByAD)                                                                               \
    X(ReviveByGem)                                                                              \
    X(TriggerNextChallenge) /* a tower boss died: its next level follows */                     \
    X(MeetAngel, int)       /* the character's level */                                         \
    X(MeetDevil, int)                                                                           \
    X(MeetMerchant, int)                                                                        \
    X(PauseMenu)         /* the run's pause button, Escape: the full pause menu */              \
    X(OpenStatus)        /* the run screen's status button: the menu's status part alone */     \
    X(OnOpenInGameMenu)  /* the pause menu opened: the buff icons draw above it */              \
    X(OnCloseInGameMenu) /* the pause menu closed */                                            \
    X(GetInGameItem, Common::QuarnItem) /* a run reward already granted, to show */             \
    X(OpenMapPanel)                     /* the run screen's map button */

// Events whose payload holds a type of a layer above the foundation: named here, declared with
// their payload beside that type (QUARN_BUS_EVENT), so that the foundation names no feature.
#define QUARN_BUS_FEATURE_EVENTS(X)              \
    /* scrolls/ScrollEvents.h */                 \
    X(ScrollBook_ClickInfoByScroll)              \
    X(ScrollBook_ScrollViewOnly)                 \
    X(StartSelectScroll)                         \
    X(StartSelectWeapon)                         \
    X(GetAndShowScroll)                          \
    X(PreviewScroll)                             \
    X(GetScroll)                                 \
    X(LoadRecoverScroll)                         \
    X(MeetBlackSmith)                            \
    /* scrolls/core/ScrollBookPresetEvents.h */  \
    X(ScrollBook_ClickUnlock)                    \
    X(ScrollBook_ClickUnlocking)                 \
    X(ScrollBook_ClickInfoBySlot)                \
    X(ScrollBook_StartTimeUnlock)                \
    X(ScrollBook_GemUnlock)                      \
    X(ScrollBook_AdUnlock)                       \
    X(ScrollBook_UnlockSlotImmediately)          \
    X(ScrollBook_UpdateSlot)                     \
    X(ScrollBook_ScrollToType)                   \
    X(ScrollBook_ClickUse)                       \
    X(ScrollBook_ClickRemove)                    \
    X(ScrollBook_ShowNextScroll)                 \
    X(ScrollBook_ShowPrevScroll)                 \
    X(ScrollBook_RefreshAllEquipSlot)            \
    /* run/world/AreaEvents.h */                 \
    X(TriggerNextArea)                           \
    /* run/buffs/BuffEvents.h */                 \
    X(RefreshChooseBuff)                         \
    X(StartChooseBuff)                           \
    /* framework/buybuttons/BuyButtonEvents.h */ \
    X(DrawCard)                                  \
    X(DrawPet)                                   \
    X(OpenSalePack)                              \
    /* lobby/unlock/UnlockEvents.h */            \
    X(UnlockSys)                                 \
    X(UnlockSysQueue)                            \
    X(RegisterLock)                              \
    /* lobby/mastery/MasteryEvents.h */          \
    X(ActivateMastery)                           \
    X(GoBasicEnhance)                            \
    /* lobby/tutorial/TutorialEvents.h */        \
    X(RegisterTutorialTarget)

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
#define QUARN_BUS_FEATURE_NAME(id) #id,
        QUARN_BUS_FEATURE_EVENTS(QUARN_BUS_FEATURE_NAME)
#undef QUARN_BUS_FEATURE_NAME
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

/// A declared event heard by a listener that reads nothing of its payload (a sound on
/// "MeetAngel"): the name is checked against the catalogue, so it needs no payload types and
/// can be heard from any layer. It cannot be sent: a send needs the declared payload.
template <EventName Name>
requires(IsDeclared(Name.View())) struct Named {
    static constexpr std::string_view name = Name.View();
};

}  // namespace Quarn::Bus

/// Declares a catalogue event with a feature's payload, in that feature's catalogue header and
/// inside namespace Quarn::Bus: QUARN_BUS_EVENT(StartSelectScroll, ScrollList, ScrollTypeList).
/// The name must be one of QUARN_BUS_FEATURE_EVENTS.
#define QUARN_BUS_EVENT(name, ...)                                                          \
    static_assert(::Quarn::Bus::IsDeclared(#name), #name " is not named by the catalogue"); \
    using name = ::Quarn::Bus::BusEvent<#name __VA_OPT__(, ) __VA_ARGS__>;
