// ItemViewEvents: the bus events an item view sends.
#pragma once

#include "framework/events/BusEvents.h"

namespace Quarn::Game {
struct ScrollData;
}  // namespace Quarn::Game

namespace Quarn::Bus {

// clang-format off
/// Opens the scroll's detail panel view-only (a view showing it was asked for its description);
/// the scroll is only passed on, never read, here.
QUARN_BUS_EVENT(ScrollBook_ScrollViewOnly, const Game::ScrollData*)
// clang-format on

}  // namespace Quarn::Bus
