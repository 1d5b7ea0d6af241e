#include "engine/async/Scheduler.h"

#include <algorithm>

namespace Engine {
namespace {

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

void Scheduler::AddDelay(double due, TimeMode mode, std::shared_ptr<detail::WaitNode> node) {
    auto& heap = mode == TimeMode::Scaled ? scaled_ : unscaled_;
    heap.push_back(DelayEntry{due, sequence_++, std::move(node)});
    std::push_heap(heap.begin(), heap.end(), LaterFirst{});
}

void Scheduler::AddNextFrame(int64_t frame, std::shared_ptr<detail::WaitNode> node) {
    nextFrame_.push_back(FrameEntry{frame, std::move(node)});
}

void Scheduler::AddEndOfFrame(std::shared_ptr<detail::WaitNode> node) {
    endOfFrame_.push_back(std::move(node));
}

void Scheduler::AddCondition(std::shared_ptr<detail::WaitNode> node) {
    conditions_.push_back(std::move(node));
}

void Scheduler::Watch(const std::shared_ptr<detail::WaitNode>& node,
                      const CancellationToken& token) {
    if (!token.CanBeCancelled()) {
        return;
    }
    // Two bare pointers fit the callback's inline storage: no allocation per wait. The node
    // outlives the callback, which its own registration holds.
    detail::WaitNode* watched = node.get();
    node->FreeRegistration() = token.Register([this, watched] {
        if (auto locked = watched->weak_from_this().lock()) {
            Cancel(locked);
        }
    });
}

void Scheduler::Cancel(const std::shared_ptr<detail::WaitNode>& node) {
    if (node->MarkCancelled()) {
        cancelled_.push_back(node);
    }
}

void Scheduler::ResumeCancelled(std::vector<std::shared_ptr<detail::WaitNode>>& batch) {
    for (auto& node : batch) {
        if (node->resumed) {
            continue;
        }
        node->resumed = true;
        node->UnregisterAll();
        std::shared_ptr<detail::WaitNode> keep = node;
        keep->handle.resume();
    }
}

void Scheduler::ResumeCancelledFrom(size_t mark) {
    while (cancelled_.size() > mark) {
        std::vector<std::shared_ptr<detail::WaitNode>> batch(
            std::make_move_iterator(cancelled_.begin() + static_cast<std::ptrdiff_t>(mark)),
            std::make_move_iterator(cancelled_.end()));
        cancelled_.resize(mark);
        ResumeCancelled(batch);
    }
}

void Scheduler::RunDue(std::vector<DelayEntry>& heap, double now, uint64_t sequenceLimit) {
    while (!heap.empty() && heap.front().due <= now && heap.front().sequence < sequenceLimit) {
        std::pop_heap(heap.begin(), heap.end(), LaterFirst{});
        std::shared_ptr<detail::WaitNode> node = std::move(heap.back().node);
        heap.pop_back();
        detail::ResumeWait(node);
    }
}

void Scheduler::RunUpdateStep(int64_t frame, double time, double unscaledTime) {
    const uint64_t sequenceLimit = sequence_;

    if (!cancelled_.empty()) {
        auto batch = std::move(cancelled_);
        cancelled_.clear();
        ResumeCancelled(batch);
    }

    if (!nextFrame_.empty()) {
        std::vector<FrameEntry> batch;
        std::vector<FrameEntry> later;
        for (auto& entry : nextFrame_) {
            (entry.frame < frame ? batch : later).push_back(std::move(entry));
        }
        nextFrame_ = std::move(later);
        for (auto& entry : batch) {
            detail::ResumeWait(entry.node);
        }
    }

    RunDue(scaled_, time, sequenceLimit);
    RunDue(unscaled_, unscaledTime, sequenceLimit);

    if (!conditions_.empty()) {
        auto batch = std::move(conditions_);
        conditions_.clear();
        std::vector<std::shared_ptr<detail::WaitNode>> keepWaiting;
        for (auto& node : batch) {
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
                detail::ResumeWait(node);
            } else {
                keepWaiting.push_back(std::move(node));
            }
        }
        // Conditions added while the batch ran go after the ones that keep waiting.
        keepWaiting.insert(keepWaiting.end(), std::make_move_iterator(conditions_.begin()),
                           std::make_move_iterator(conditions_.end()));
        conditions_ = std::move(keepWaiting);
    }
}

void Scheduler::RunEndOfFrame() {
    if (endOfFrame_.empty()) {
        return;
    }
    auto batch = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& node : batch) {
        detail::ResumeWait(node);
    }
}

void Scheduler::Shutdown() {
    shuttingDown_ = true;
    for (;;) {
        std::vector<std::shared_ptr<detail::WaitNode>> all = std::move(cancelled_);
        cancelled_.clear();
        for (auto& e : scaled_) {
            all.push_back(std::move(e.node));
        }
        for (auto& e : unscaled_) {
            all.push_back(std::move(e.node));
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
            std::shared_ptr<detail::WaitNode> keep = node;
            keep->handle.resume();
        }
    }
}

size_t Scheduler::PendingCount() const {
    return scaled_.size() + unscaled_.size() + nextFrame_.size() + endOfFrame_.size() +
           conditions_.size() + cancelled_.size();
}

}  // namespace Engine
