// MasteryEvents: the bus events of the weapon mastery page.
#pragma once

#include <string>

#include "framework/events/BusEvents.h"

namespace Quarn::Bus {

// clang-format off
/// The weapon type made the active mastery.
QUARN_BUS_EVENT(ActivateMastery, std::string)
/// Back from the mastery page to the gold page.
QUARN_BUS_EVENT(GoBasicEnhance)
// clang-format on

}  // namespace Quarn::Bus
