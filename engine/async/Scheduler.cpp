#include "engine/async/Scheduler.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

#include "engine/async/WaitEnd.h"

namespace Engine {
namespace {

// The standard heap functions keep the greatest element in front, so the comparison is inverted to
// put the earliest due time there. Equal due times fall back to the sequence, resuming in the
// order they were added.
struct LaterFirst {
    template <class Entry>
    bool operator()(const Entry& a, const Entry& b) const {
        return a.due > b.due || (a.due == b.due && a.sequence > b.sequence);
    }
};

}  // namespace

Scheduler::~Scheduler() {
    Shutdown();
}

void Scheduler::AddDelay(double due, TimeMode mode, detail::WaitNodePtr node) {
    auto& heap = mode == TimeMode::Scaled ? scaled_ : unscaled_;
    heap.push_back(DelayEntry{due, sequence_++, node.get()});
    static_cast<void>(node.Release());  // the entry holds the count now
    std::push_heap(heap.begin(), heap.end(), LaterFirst{});
}

void Scheduler::AddNextFrame(int64_t frame, detail::WaitNodePtr node) {
    nextFrame_.push_back(FrameEntry{frame, std::move(node)});
}

void Scheduler::AddEndOfFrame(detail::WaitNodePtr node) {
    endOfFrame_.push_back(std::move(node));
}

void Scheduler::AddCondition(detail::WaitNodePtr node) {
    conditions_.push_back(std::move(node));
}

void Scheduler::Watch(const detail::WaitNodePtr& node, const CancellationToken& token) {
    if (!token.CanBeCancelled()) {
        return;
    }
    // The hook is a plain function and two bare pointers: no callable is built or let go per
    // wait. The node outlives the hook: its registration goes with the node's last handle.
    const CancellationCall cancel{&Scheduler::CancelWatched, this, node.get()};
    CancellationRegistration& slot = node->FreeRegistration();
    if (slot.Active()) {
        slot = token.Register(cancel);
        return;
    }
    // A free slot holds nothing its destructor would let go: the registration is made in its
    // place (the returned value initialises it directly) rather than moved into it.
    ::new (static_cast<void*>(&slot)) CancellationRegistration(token.Register(cancel));
}

void Scheduler::CancelWatched(void* scheduler, void* node) {
    static_cast<Scheduler*>(scheduler)->Cancel(
        detail::WaitNodePtr(static_cast<detail::WaitNode*>(node)));
}

void Scheduler::Cancel(const detail::WaitNodePtr& node) {
    // Only queues the node: the coroutine is not resumed inside the token's Cancel call.
    if (node->MarkCancelled()) {
        cancelled_.push_back(node);
    }
}

void Scheduler::ResumeCancelled(std::vector<detail::WaitNodePtr>& batch) {
    for (auto& node : batch) {
        if (node->resumed) {
            continue;
        }
        // Set before resuming, so that another entry for this node is skipped if it is met
        // meanwhile.
        node->resumed = true;
        node->UnregisterAll();
        detail::WaitNodePtr keep = node;
        keep->handle.resume();
    }
}

void Scheduler::ResumeCancelledFrom(size_t mark) {
    // Repeats because a resumption can cancel more waits. With mark 2 and five entries, the last
    // three are taken and the first two stay; one new cancellation makes the size 3 and causes
    // another round.
    while (cancelled_.size() > mark) {
        std::vector<detail::WaitNodePtr> batch = TakeBatch();
        batch.assign(
            std::make_move_iterator(cancelled_.begin() + static_cast<std::ptrdiff_t>(mark)),
            std::make_move_iterator(cancelled_.end()));
        cancelled_.resize(mark);
        ResumeCancelled(batch);
        GiveBack(batch);
    }
}

std::vector<detail::WaitNodePtr> Scheduler::TakeBatch() {
    // Leaves the spare empty, so a nested step starts with a fresh vector rather than sharing this
    // one.
    return std::exchange(spareBatch_, {});
}

void Scheduler::GiveBack(std::vector<detail::WaitNodePtr>& batch) {
    batch.clear();
    // A step resumed inside another one (a frame driven from a task) lends its own list.
    if (batch.capacity() > spareBatch_.capacity()) {
        spareBatch_.swap(batch);
    }
}

void Scheduler::RunDue(std::vector<DelayEntry>& heap, double now, uint64_t sequenceLimit) {
    while (!heap.empty() && heap.front().due <= now && heap.front().sequence < sequenceLimit) {
        std::pop_heap(heap.begin(), heap.end(), LaterFirst{});
        const detail::WaitNodePtr node = detail::WaitNodePtr::Adopt(heap.back().node);
        heap.pop_back();
        detail::ResumeTakenWait(node);
    }
}

void Scheduler::RunUpdateStep(int64_t frame, double time, double unscaledTime) {
    const uint64_t sequenceLimit = sequence_;

    // Each batch below borrows the spare list and leaves its own storage behind in its
    // queue, so that a frame's steps allocate nothing once the queues have grown.
    if (!cancelled_.empty()) {
        std::vector<detail::WaitNodePtr> batch = TakeBatch();
        batch.swap(cancelled_);
        ResumeCancelled(batch);
        GiveBack(batch);
    }

    if (!nextFrame_.empty()) {
        std::vector<detail::WaitNodePtr> batch = TakeBatch();
        size_t later = 0;
        for (FrameEntry& entry : nextFrame_) {
            if (entry.frame < frame) {
                batch.push_back(std::move(entry.node));
            } else {
                nextFrame_[later++] = std::move(entry);
            }
        }
        nextFrame_.erase(nextFrame_.begin() + static_cast<std::ptrdiff_t>(later), nextFrame_.end());
        for (const detail::WaitNodePtr& node : batch) {
            detail::ResumeTakenWait(node);
        }
        GiveBack(batch);
    }

    RunDue(scaled_, time, sequenceLimit);
    RunDue(unscaled_, unscaledTime, sequenceLimit);

    if (!conditions_.empty()) {
        std::vector<detail::WaitNodePtr> batch = TakeBatch();
        batch.swap(conditions_);
        // The ones that keep waiting gather at the front, in order; the finished ones are let
        // go once the batch is done.
        size_t waiting = 0;
        for (size_t i = 0; i < batch.size(); ++i) {
            detail::WaitNodePtr& node = batch[i];
            if (node->finished) {
                continue;
            }
            bool holds = false;
            try {
                holds = node->predicate();
            } catch (...) {
                node->error = std::current_exception();
                holds = true;
            }
            if (holds) {
                detail::ResumeTakenWait(node);
            } else {
                if (waiting != i) {
                    std::swap(batch[waiting], node);
                }
                ++waiting;
            }
        }
        // Conditions added while the batch ran go after the ones that keep waiting.
        batch.insert(batch.begin() + static_cast<std::ptrdiff_t>(waiting),
                     std::make_move_iterator(conditions_.begin()),
                     std::make_move_iterator(conditions_.end()));
        batch.erase(batch.begin() + static_cast<std::ptrdiff_t>(waiting + conditions_.size()),
                    batch.end());
        conditions_.clear();
        conditions_.swap(batch);
        GiveBack(batch);
    }
}

void Scheduler::RunEndOfFrame() {
    if (endOfFrame_.empty()) {
        return;
    }
    std::vector<detail::WaitNodePtr> batch = TakeBatch();
    batch.swap(endOfFrame_);
    for (const detail::WaitNodePtr& node : batch) {
        detail::ResumeTakenWait(node);
    }
    GiveBack(batch);
}

void Scheduler::Shutdown() {
    shuttingDown_ = true;
    for (;;) {
        std::vector<detail::WaitNodePtr> all = std::move(cancelled_);
        cancelled_.clear();
        for (const DelayEntry& e : scaled_) {
            all.push_back(detail::WaitNodePtr::Adopt(e.node));
        }
        for (const DelayEntry& e : unscaled_) {
            all.push_back(detail::WaitNodePtr::Adopt(e.node));
        }
        for (auto& e : nextFrame_) {
            all.push_back(std::move(e.node));
        }
        for (auto& n : endOfFrame_) {
            all.push_back(std::move(n));
        }
        for (auto& n : conditions_) {
            all.push_back(std::move(n));
        }
        scaled_.clear();
        unscaled_.clear();
        nextFrame_.clear();
        endOfFrame_.clear();
        conditions_.clear();
        if (all.empty()) {
            return;
        }
        for (auto& node : all) {
            if (node->resumed) {
                continue;
            }
            node->resumed = true;
            node->finished = true;
            node->cancelled = true;
            node->UnregisterAll();
            detail::WaitNodePtr keep = node;
            keep->handle.resume();
        }
    }
}

size_t Scheduler::PendingCount() const {
    // Counts queue entries, so a delay that was cancelled but not yet resumed counts in both its
    // heap and cancelled_.
    return scaled_.size() + unscaled_.size() + nextFrame_.size() + endOfFrame_.size() +
           conditions_.size() + cancelled_.size();
}

}  // namespace Engine
