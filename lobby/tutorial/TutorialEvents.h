// TutorialEvents: the bus events of the lobby's guided steps.
#pragma once

#include <string>

#include "framework/events/BusEvents.h"

namespace Engine {
class Image;
}

namespace Quarn::Bus {

// clang-format off
/// A lobby control announces itself as a tutorial target: its key and the image pointed at.
QUARN_BUS_EVENT(RegisterTutorialTarget, std::string, Engine::Image*)
// clang-format on

}  // namespace Quarn::Bus
