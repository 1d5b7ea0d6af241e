// SubscriptionList: the bus handlers of one listener, removed together.
#pragma once

#include <utility>
#include <vector>

#include "framework/events/Subscription.h"

namespace Quarn::Event {

/// The subscriptions of a listener that hears several events: each one added is held until
/// Clear or the list's destruction, which remove them all in the order they were added.
class SubscriptionList {
public:
    /// Keeps the subscription.
    void Add(Subscription subscription) { held_.push_back(std::move(subscription)); }
    /// Removes every handler held.
    void Clear() {
        for (Subscription& subscription : held_) {
            subscription.Reset();
        }
        held_.clear();
    }
    /// Whether any handler is held.
    bool Empty() const { return held_.empty(); }

    SubscriptionList() = default;
    SubscriptionList(const SubscriptionList&) = delete;
    SubscriptionList& operator=(const SubscriptionList&) = delete;
    SubscriptionList(SubscriptionList&&) = default;
    SubscriptionList& operator=(SubscriptionList&&) = default;
    ~SubscriptionList() { Clear(); }

private:
    std::vector<Subscription> held_;
};

}  // namespace Quarn::Event
