// AreaEvents: the bus events of the lane's areas.
#pragma once

#include "framework/events/BusEvents.h"

namespace Quarn::Game {
class AreaNode;
}

namespace Quarn::Bus {

/// The node the portal leads to.
QUARN_BUS_EVENT(TriggerNextArea, const Game::AreaNode*)

}  // namespace Quarn::Bus
