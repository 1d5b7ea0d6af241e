// UnlockEvents: the bus events of the lobby systems that open as the player progresses.
#pragma once

#include "framework/events/BusEvents.h"
#include "lobby/unlock/UnlockSys.h"

namespace Engine {
class SceneObject;
}

namespace Quarn::Bus {

// clang-format off
QUARN_BUS_EVENT(UnlockSys, Lobby::UnlockSys)
QUARN_BUS_EVENT(UnlockSysQueue, Lobby::UnlockSys)
/// The system and its lock symbol.
QUARN_BUS_EVENT(RegisterLock, Lobby::UnlockSys, Engine::SceneObject*)
// clang-format on

}  // namespace Quarn::Bus
