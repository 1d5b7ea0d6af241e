// ProgressionEvents: the bus events of the lobby's flag rows.
#pragma once

#include "framework/events/BusEvents.h"

namespace Quarn::Bus {

// clang-format off
/// A flag row redrew: locked rows check their requirement again.
QUARN_BUS_EVENT(CheckFlagLock)
/// A flag level was bought.
QUARN_BUS_EVENT(OnFlagUpgrade)
// clang-format on

}  // namespace Quarn::Bus
