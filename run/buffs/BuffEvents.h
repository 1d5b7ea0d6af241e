// BuffEvents: the bus events of the buff choice pickups.
#pragma once

#include <functional>
#include <vector>

#include "framework/events/BusEvents.h"
#include "run/buffs/BuffData.h"

namespace Quarn::Bus {

using BuffList = std::vector<Game::BuffData>;
/// Gives a fresh offer of buffs (a choice pickup's re-draw).
using BuffRefresh = std::function<BuffList()>;

// clang-format off
/// A choice pickup was given its buffs.
QUARN_BUS_EVENT(RefreshChooseBuff, BuffList)
/// The offer, the price of a re-draw and the re-draw.
QUARN_BUS_EVENT(StartChooseBuff, BuffList, int, BuffRefresh)
// clang-format on

}  // namespace Quarn::Bus
