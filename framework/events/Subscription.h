// Subscription: the handle that keeps one bus handler registered for as long as it lives.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

namespace Quarn::Event {

class Dispatcher;

namespace detail {
struct Channel;
}

/// One handler registered on a bus, held by whoever registered it. Destroying the handle (or
/// Reset) removes the handler: from then on it is never called, not even by a dispatch that is
/// under way. The handle holds its bus weakly, so a handle that outlives the bus (the app shuts
/// down, a test's world ends) removes nothing and touches nothing. Move-only: a copy would
/// remove the handler twice. An empty handle (default-made or moved from) holds nothing.
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept;
    /// Removes the handler held so far, then takes the other's.
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { Reset(); }

    /// Removes the handler now (nothing when the handle is empty or its bus is gone).
    void Reset();
    /// Whether the handle still holds a handler on a live bus.
    bool Active() const;

private:
    friend class Dispatcher;
    Subscription(Dispatcher& bus, detail::Channel& channel, std::uint64_t id);

    Engine::Ref<Dispatcher> bus_;
    detail::Channel* channel_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace Quarn::Event
