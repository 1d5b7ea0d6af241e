// ScrollBookPresetEvents: the bus events between the scroll book's slots, list, items and panel.
#pragma once

#include "framework/events/BusEvents.h"
#include "framework/vocab/ScrollType.h"

namespace Quarn::Game {
struct ScrollData;
}

namespace Quarn::Bus {

// clang-format off
/// A locked slot's unlock button (the slot index).
QUARN_BUS_EVENT(ScrollBook_ClickUnlock, int)
/// An unlocking slot's speed-up button.
QUARN_BUS_EVENT(ScrollBook_ClickUnlocking, int)
/// A filled slot's info button.
QUARN_BUS_EVENT(ScrollBook_ClickInfoBySlot, int)
/// The unlock dialog's timed unlock.
QUARN_BUS_EVENT(ScrollBook_StartTimeUnlock, int)
/// A gem button of the unlock dialogs, after the gems were spent.
QUARN_BUS_EVENT(ScrollBook_GemUnlock, int)
/// The speed-up dialog's advertisement, once its reward was earned.
QUARN_BUS_EVENT(ScrollBook_AdUnlock, int)
/// The slot opens now (its timer ran out, or gems paid for it).
QUARN_BUS_EVENT(ScrollBook_UnlockSlotImmediately, int)
/// The slot bar redraws the slot.
QUARN_BUS_EVENT(ScrollBook_UpdateSlot, int)
/// The book list scrolls to the section of the kind.
QUARN_BUS_EVENT(ScrollBook_ScrollToType, Game::ScrollType)
/// The book list equips the scroll into the selected preset.
QUARN_BUS_EVENT(ScrollBook_ClickUse, const Game::ScrollData*)
/// The book list takes the scroll out of the selected preset.
QUARN_BUS_EVENT(ScrollBook_ClickRemove, const Game::ScrollData*)
/// The detail panel browses on from the scroll shown.
QUARN_BUS_EVENT(ScrollBook_ShowNextScroll, const Game::ScrollData*)
QUARN_BUS_EVENT(ScrollBook_ShowPrevScroll, const Game::ScrollData*)
/// The selected preset changed: every slot and equipped mark is redrawn.
QUARN_BUS_EVENT(ScrollBook_RefreshAllEquipSlot)
// clang-format on

}  // namespace Quarn::Bus
