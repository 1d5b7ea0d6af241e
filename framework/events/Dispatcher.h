// Dispatcher: the app-wide, string-keyed event bus.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/events/EventArgs.h"
#include "framework/events/EventHandler.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Quarn::Event {

/// The bus through which components that hold no references to each other notify one another
/// (panels open on request, run events reach the interface, day roll-over reaches quests). An
/// event is named by a case-sensitive text. Game code sends and subscribes through the
/// catalogue in BusEvents.h, which binds each name to its payload; the string form here serves the
/// catalogue and names that come from authored data. Delivery is synchronous, in registration
/// order, on the main thread.
///
/// Each name keeps an immutable handler list that registration and removal replace by a copy;
/// a dispatch holds the list it started with, so handlers added or removed meanwhile take effect
/// from the next dispatch on. A handler that throws ends the dispatch: the handlers after it do
/// not run and the error reaches the sender of Dispatch.
///
/// Convention for listeners: register when created or started, unregister the same (object,
/// method) pair when destroyed, guarded by IsExist() so no bus is created while the app shuts
/// down. The bus does not own its handlers' targets.
class Dispatcher : public Framework::GlobalSingleton<Dispatcher> {
public:
    /// Appends the handler to the name's list (twice registered runs twice).
    void RegisterEvent(std::string_view eventName, EventHandler action);
    /// Removes the last handler equal to the given one; nothing when there is none.
    void UnregisterEvent(std::string_view eventName, const EventHandler& action);
    /// Calls every handler of the name with the same array; nothing when it has none.
    void Dispatch(std::string_view eventName, EventArgs& args);
    /// Dispatch with an argument array built by the caller on the spot.
    void Dispatch(std::string_view eventName, EventArgs&& args);
    /// Dispatch with an empty argument array.
    void Dispatch(std::string_view eventName);

    /// Handlers currently registered for the name (0 for an unknown name).
    std::size_t HandlerCount(std::string_view eventName) const;

    /// Member-function shorthands of RegisterEvent and UnregisterEvent.
    template <typename T>
    void RegisterEvent(std::string_view eventName, T* target, void (T::*method)(EventArgs&)) {
        RegisterEvent(eventName, EventHandler::Of(target, method));
    }
    template <typename T>
    void UnregisterEvent(std::string_view eventName, T* target, void (T::*method)(EventArgs&)) {
        UnregisterEvent(eventName, EventHandler::Of(target, method));
    }

private:
    using HandlerList = std::vector<EventHandler>;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    // An entry, once created, stays; its list may become empty.
    std::unordered_map<std::string, std::shared_ptr<const HandlerList>, NameHash, std::equal_to<>>
        eventDictionary;
};

}  // namespace Quarn::Event
