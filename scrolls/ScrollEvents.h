// ScrollEvents: the bus events whose payload carries scrolls: offers, grants and the detail panel.
#pragma once

#include <vector>

#include "framework/events/BusEvents.h"
#include "framework/items/ItemViewEvents.h"
#include "framework/vocab/ScrollType.h"

namespace Quarn::Game {
struct ScrollData;
}

namespace Quarn::Bus {

using ScrollList = std::vector<const Game::ScrollData*>;
using ScrollTypeList = std::vector<Game::ScrollType>;

// clang-format off
QUARN_BUS_EVENT(ScrollBook_ClickInfoByScroll, const Game::ScrollData*)
/// The offer and its kinds (a scroll pick-up was touched).
QUARN_BUS_EVENT(StartSelectScroll, ScrollList, ScrollTypeList)
/// The offer, its kinds, how many picks the panel grants and how many it may be re-drawn (a
/// level-up sends three weapon scrolls with 1 and 1; a weapon pick-up sends its own counts).
QUARN_BUS_EVENT(StartSelectWeapon, ScrollList, ScrollTypeList, int, int)
QUARN_BUS_EVENT(GetAndShowScroll, ScrollList)
/// Scrolls to show only (nothing is granted).
QUARN_BUS_EVENT(PreviewScroll, ScrollList)
/// The scroll manager grants each listed scroll.
QUARN_BUS_EVENT(GetScroll, ScrollList)
/// A scroll of a resumed run, its level and what it had stored.
QUARN_BUS_EVENT(LoadRecoverScroll, const Game::ScrollData*, int, Event::EventArgs)
QUARN_BUS_EVENT(MeetBlackSmith, ScrollList, ScrollTypeList)
// clang-format on

}  // namespace Quarn::Bus
