// Subscription: removal through the bus while it lives.
#include "framework/events/Subscription.h"

#include <utility>

#include "framework/events/Dispatcher.h"

namespace Quarn::Event {

// Ties one registration to a movable handle: bus, channel and id travel together, and whichever
// handle holds them last asks the bus to remove the entry.
Subscription::Subscription(Dispatcher& bus, detail::Channel& channel, std::uint64_t id)
    : bus_(&bus), channel_(&channel), id_(id) {}

Subscription::Subscription(Subscription&& other) noexcept
    : bus_(std::move(other.bus_)), channel_(other.channel_), id_(other.id_) {
    // The source is emptied, or its destructor would remove the entry this handle has just taken
    // over.
    other.bus_.Reset();
    other.channel_ = nullptr;
    other.id_ = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        bus_ = std::move(other.bus_);
        channel_ = other.channel_;
        id_ = other.id_;
        other.bus_.Reset();
        other.channel_ = nullptr;
        other.id_ = 0;
    }
    return *this;
}

void Subscription::Reset() {
    // The bus owns the channel, so channel_ is followed only once the weak reference has shown the
    // bus alive.
    if (Dispatcher* bus = bus_.Get(); bus != nullptr && channel_ != nullptr) {
        bus->Remove(*channel_, id_);
    }
    bus_.Reset();
    channel_ = nullptr;
    id_ = 0;
}

bool Subscription::Active() const {
    return channel_ != nullptr && bus_.Get() != nullptr;
}

}  // namespace Quarn::Event
