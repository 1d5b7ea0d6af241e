// Dispatcher: the app-wide, string-keyed event bus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/events/EventArgs.h"
#include "framework/events/EventHandler.h"
#include "framework/events/Subscription.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Quarn::Event {

/// The bus through which components that hold no references to each other notify one another
/// (panels open on request, run events reach the interface, day roll-over reaches quests). An
/// event is named by a case-sensitive text. Game code sends and subscribes through the
/// catalogue in BusEvents.h, which binds each name to its payload; the string form here serves the
/// catalogue and names that come from authored data. Delivery is synchronous, in registration
/// order, on the main thread.
///
/// Subscribing gives a Subscription handle; the handler stays registered while the handle
/// lives. Subscribing and removing cost no copy of the name's handler list, also while a
/// dispatch is under way: a dispatch runs the handlers registered when it started, skipping any
/// removed meanwhile (a removed handler is never called again); handlers added meanwhile run
/// from the next dispatch on. A handler that throws ends the dispatch: the handlers after it do
/// not run and the error reaches the sender of Dispatch.
///
/// The bus does not own its handlers' targets: a listener holds its subscriptions as members
/// (or resets them when destroyed), so its handlers go with it.
class Dispatcher : public Framework::GlobalSingleton<Dispatcher> {
public:
    Dispatcher();
    ~Dispatcher() override;

    /// Appends the handler to the name's list (twice subscribed runs twice) and gives the handle
    /// that keeps it there.
    [[nodiscard]] Subscription Subscribe(std::string_view eventName, EventHandler action);
    /// Member-function shorthand of Subscribe.
    template <typename T>
    [[nodiscard]] Subscription Subscribe(std::string_view eventName, T* target,
                                         void (T::*method)(EventArgs&)) {
        return Subscribe(eventName, EventHandler::Of(target, method));
    }

    /// Calls every handler of the name with the same array; nothing when it has none.
    void Dispatch(std::string_view eventName, EventArgs& args);
    /// Dispatch with an argument array built by the caller on the spot.
    void Dispatch(std::string_view eventName, EventArgs&& args);
    /// Dispatch with an empty argument array.
    void Dispatch(std::string_view eventName);

    /// Handlers currently registered for the name (0 for an unknown name).
    std::size_t HandlerCount(std::string_view eventName) const;

private:
    friend class Subscription;
    void Remove(detail::Channel& channel, std::uint64_t id);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    // A channel, once created, stays (subscriptions point at it); its list may become empty.
    std::unordered_map<std::string, std::unique_ptr<detail::Channel>, NameHash, std::equal_to<>>
        channels_;
    std::uint64_t nextId_ = 1;
};

}  // namespace Quarn::Event
