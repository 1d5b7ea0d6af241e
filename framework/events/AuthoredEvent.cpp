// AuthoredEvent: the catalogue's check on names that come from data.
#include "framework/events/AuthoredEvent.h"

#include "engine/core/Log.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"

namespace Quarn::Bus {

void SendAuthored(std::string_view eventName) {
    if (!IsDeclared(eventName)) {
        Engine::Log::Error("Bus: \"{0}\" is not a declared bus event; nothing is sent", eventName);
        return;
    }
    Event::Dispatcher::Instance()->Dispatch(eventName);
}

}  // namespace Quarn::Bus
