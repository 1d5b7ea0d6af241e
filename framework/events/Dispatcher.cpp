// Dispatcher: handler lists edited in place, dispatch by position over the entries it started
// with.
#include "framework/events/Dispatcher.h"

#include <algorithm>
#include <deque>

namespace Quarn::Event {

namespace detail {

/// The handlers of one name. Entries are appended with rising ids, so the list stays sorted by
/// id and a removal finds its entry by binary search. A deque, because appending never moves
/// the entries already there: a handler that subscribes while it runs does not move the handler
/// being called. Removed entries are only marked while a dispatch walks the list, and dropped
/// once no dispatch does.
struct Channel {
    struct Entry {
        std::uint64_t id;
        EventHandler handler;
        bool live = true;
    };
    std::deque<Entry> entries;
    std::size_t removed = 0;  // entries marked but not yet dropped
    int dispatching = 0;      // dispatches of this name under way (nested ones count too)

    std::size_t Live() const { return entries.size() - removed; }

    // Drops the marked entries once they are many; only when no dispatch walks the list.
    void Compact() {
        if (dispatching > 0 || removed == 0 || removed * 2 < entries.size()) {
            return;
        }
        std::erase_if(entries, [](const Entry& entry) { return !entry.live; });
        removed = 0;
    }
};

}  // namespace detail

Dispatcher::Dispatcher() = default;
Dispatcher::~Dispatcher() = default;

Subscription Dispatcher::Subscribe(std::string_view eventName, EventHandler action) {
    auto it = channels_.find(eventName);
    if (it == channels_.end()) {
        it = channels_.emplace(std::string(eventName), std::make_unique<detail::Channel>()).first;
    }
    detail::Channel& channel = *it->second;
    const std::uint64_t id = nextId_++;
    channel.entries.push_back({id, std::move(action), true});
    return Subscription(*this, channel, id);
}

void Dispatcher::Remove(detail::Channel& channel, std::uint64_t id) {
    const auto found = std::lower_bound(
        channel.entries.begin(), channel.entries.end(), id,
        [](const detail::Channel::Entry& entry, std::uint64_t key) { return entry.id < key; });
    if (found == channel.entries.end() || found->id != id || !found->live) {
        return;
    }
    found->live = false;
    ++channel.removed;
    channel.Compact();
}

void Dispatcher::Dispatch(std::string_view eventName, EventArgs& args) {
    const auto it = channels_.find(eventName);
    if (it == channels_.end()) {
        return;
    }
    detail::Channel& channel = *it->second;
    // Ends the walk also when a handler throws.
    struct Walk {
        detail::Channel& channel;
        explicit Walk(detail::Channel& c) : channel(c) { ++channel.dispatching; }
        ~Walk() {
            --channel.dispatching;
            channel.Compact();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    } walk(channel);
    // Entries are neither dropped nor moved while the walk lasts, so positions stay valid;
    // the ones appended meanwhile lie past the end taken here.
    const std::size_t end = channel.entries.size();
    for (std::size_t i = 0; i < end; ++i) {
        const detail::Channel::Entry& entry = channel.entries[i];
        if (entry.live) {
            entry.handler(args);
        }
    }
}

void Dispatcher::Dispatch(std::string_view eventName, EventArgs&& args) {
    Dispatch(eventName, args);
}

void Dispatcher::Dispatch(std::string_view eventName) {
    EventArgs none;
    Dispatch(eventName, none);
}

std::size_t Dispatcher::HandlerCount(std::string_view eventName) const {
    const auto it = channels_.find(eventName);
    return it == channels_.end() ? 0 : it->second->Live();
}

}  // namespace Quarn::Event
