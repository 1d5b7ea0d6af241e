#include "engine/async/AwaitedWork.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/async/MainThreadQueue.h"

namespace Engine {

namespace {

// The queue is a plain pointer, so a queue that is going away must have its entries released
// first.
struct Held {
    MainThreadQueue* queue;
    std::function<void()> callback;
};

// The headless patience as its count of clock ticks; this value for none.
constexpr AwaitedWork::Clock::rep kNoPatience = std::numeric_limits<AwaitedWork::Clock::rep>::min();

struct Registry {
    std::mutex mutex;
    std::condition_variable settled;
    std::unordered_map<std::uint64_t, AwaitedWork::Clock::time_point> started;
    // Results held back for the frame loop, by the order their work was asked for.
    std::map<std::uint64_t, Held> held;
    std::uint64_t nextId = 1;
    AwaitedWork::Clock::duration waited{};
    // The sizes of started and held and the patience, each written under the lock, so that
    // the frame loop's checks before every frame (nothing under way, nothing held, the
    // patience) read one value instead of taking the lock. A ticket is counted before it is
    // handed to its worker, and a result is counted held before its ticket stops counting as
    // under way, so a read that finds nothing under way finds every result held.
    std::atomic<std::size_t> startedCount{0};
    std::atomic<std::size_t> heldCount{0};
    std::atomic<AwaitedWork::Clock::rep> headlessPatience{kNoPatience};
};

// Hands the held results that pass the filter to their queues, in order, outside the lock.
template <class Filter>
void Release(Registry& registry, Filter pass) {
    if (registry.heldCount.load(std::memory_order_acquire) == 0) {
        return;
    }
    std::vector<Held> ready;
    {
        std::lock_guard lock(registry.mutex);
        for (auto it = registry.held.begin(); it != registry.held.end();) {
            if (pass(it->second)) {
                ready.push_back(std::move(it->second));
                it = registry.held.erase(it);
            } else {
                ++it;
            }
        }
        registry.heldCount.store(registry.held.size(), std::memory_order_release);
    }
    for (Held& result : ready) {
        result.queue->Post(std::move(result.callback));
    }
}

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

AwaitedWork::Ticket::Ticket() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    id_ = registry.nextId++;
    registry.started.emplace(id_, Clock::now());
    registry.startedCount.store(registry.started.size(), std::memory_order_release);
}

AwaitedWork::Ticket::Ticket(Ticket&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

AwaitedWork::Ticket& AwaitedWork::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        // The result this ticket stood for is given up first; otherwise its id would stay in
        // started and hold up waiters.
        Settle();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

AwaitedWork::Ticket::~Ticket() {
    Settle();
}

void AwaitedWork::Ticket::Post(MainThreadQueue& queue, std::function<void()> callback) {
    if (id_ == 0) {
        return;
    }
    Registry& registry = TheRegistry();
    bool direct = false;
    {
        std::lock_guard lock(registry.mutex);
        direct = registry.headlessPatience.load(std::memory_order_relaxed) == kNoPatience;
        if (!direct) {
            registry.held.emplace(id_, Held{&queue, std::move(callback)});
            registry.heldCount.store(registry.held.size(), std::memory_order_release);
        }
    }
    if (direct) {
        queue.Post(std::move(callback));
    }
    Settle();
}

void AwaitedWork::Ticket::Settle() {
    if (id_ == 0) {
        return;
    }
    Registry& registry = TheRegistry();
    {
        std::lock_guard lock(registry.mutex);
        registry.started.erase(std::exchange(id_, 0));
        registry.startedCount.store(registry.started.size(), std::memory_order_release);
    }
    registry.settled.notify_all();
}

std::size_t AwaitedWork::Outstanding() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.started.size();
}

bool AwaitedWork::WaitForAll(Clock::duration patience) {
    Registry& registry = TheRegistry();
    if (registry.startedCount.load(std::memory_order_acquire) == 0) {
        return true;
    }
    std::unique_lock lock(registry.mutex);
    if (registry.started.empty()) {
        return true;
    }
    const Clock::time_point entered = Clock::now();
    Clock::time_point now = entered;
    while (!registry.started.empty()) {
        // Until the youngest result still worth waiting for runs out of patience.
        Clock::time_point until = now;
        for (const auto& entry : registry.started) {
            until = std::max(until, entry.second + patience);
        }
        if (until <= now) {
            break;
        }
        registry.settled.wait_until(lock, until);
        now = Clock::now();
    }
    registry.waited += now - entered;
    return registry.started.empty();
}

AwaitedWork::Clock::duration AwaitedWork::TimeWaited() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.waited;
}

void AwaitedWork::ReleaseHeld() {
    Release(TheRegistry(), [](const Held&) { return true; });
}

void AwaitedWork::ReleaseHeld(MainThreadQueue& queue) {
    Release(TheRegistry(), [&queue](const Held& held) { return held.queue == &queue; });
}

void AwaitedWork::SetHeadlessPatience(std::optional<Clock::duration> patience) {
    Registry& registry = TheRegistry();
    {
        std::lock_guard lock(registry.mutex);
        registry.headlessPatience.store(patience ? patience->count() : kNoPatience,
                                        std::memory_order_release);
    }
    if (!patience) {
        ReleaseHeld();
    }
}

std::optional<AwaitedWork::Clock::duration> AwaitedWork::HeadlessPatience() {
    const Clock::rep patience = TheRegistry().headlessPatience.load(std::memory_order_acquire);
    if (patience == kNoPatience) {
        return std::nullopt;
    }
    return Clock::duration(patience);
}

}  // namespace Engine
