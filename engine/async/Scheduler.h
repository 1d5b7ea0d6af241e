// Engine::Scheduler: the waits of suspended tasks and when the frame loop resumes them.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/WaitNode.h"
#include "engine/core/Time.h"

namespace Engine {

/// Holds every suspended wait of one World and resumes them at the right point of the frame:
/// delays (one min-heap per clock, so resuming the due ones costs O(due log n), independent of
/// how many are pending), next-frame waits, conditions and cancelled waits at the update step;
/// end-of-frame waits after the frame's destructions. Waits added while a step runs are not
/// resumed by that same step. Main thread only. Game code uses the awaitables in
/// Awaitables.h rather than this class.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    /// Resumes the node at the first update step whose clock reaches `due`.
    void AddDelay(double due, TimeMode mode, detail::WaitNodePtr node);
    /// Resumes the node at the update step of a frame after `frame`.
    void AddNextFrame(int64_t frame, detail::WaitNodePtr node);
    /// Resumes the node at the next end of frame.
    void AddEndOfFrame(detail::WaitNodePtr node);
    /// Checks the node's predicate at every update step; resumes it when it holds.
    void AddCondition(detail::WaitNodePtr node);
    /// Ties the node to a token (at most two per node): cancelling it resumes the node
    /// (throwing OperationCancelled) at the next update step, or sooner through
    /// ResumeCancelledFrom. A node that is not in a queue (a wait on a task, say) has a detach
    /// callback that takes it back from whatever would resume it.
    void Watch(const detail::WaitNodePtr& node, const CancellationToken& token);

    /// The update-step work: cancelled waits, next-frame waits, due delays, true conditions.
    void RunUpdateStep(int64_t frame, double time, double unscaledTime);
    /// The end-of-frame waits.
    void RunEndOfFrame();
    /// How many cancelled waits wait for the update step; a mark for ResumeCancelledFrom.
    size_t CancelledCount() const { return cancelled_.size(); }
    /// Resumes now, in order, the waits cancelled since CancelledCount() gave mark (and any
    /// their resumptions cancel). The world calls it when it destroys objects, so that their
    /// tasks unwind while the objects still live.
    void ResumeCancelledFrom(size_t mark);
    /// Resumes every wait as cancelled, again and again until none is left; from then on new
    /// waits are cancelled at once. Called when the world is torn down so no frame leaks.
    void Shutdown();
    /// Whether Shutdown has begun.
    bool IsShuttingDown() const { return shuttingDown_; }
    /// How many waits are pending (cancelled delays not yet due included).
    size_t PendingCount() const;

private:
    // The entry holds one count on its node, taken over from a WaitNodePtr (Release) and
    // handed back to one when the entry leaves the heap (Adopt): the heap's sifting then moves
    // plain values about instead of counted handles.
    struct DelayEntry {
        double due;
        uint64_t sequence;
        detail::WaitNode* node;
    };
    struct FrameEntry {
        int64_t frame;
        detail::WaitNodePtr node;
    };

    void Cancel(const detail::WaitNodePtr& node);
    // A watched node's cancellation hook: the scheduler and the node as bare pointers.
    static void CancelWatched(void* scheduler, void* node);
    static void ResumeCancelled(std::vector<detail::WaitNodePtr>& batch);
    // The spare list a step's batch borrows, and its return.
    std::vector<detail::WaitNodePtr> TakeBatch();
    void GiveBack(std::vector<detail::WaitNodePtr>& batch);
    static void RunDue(std::vector<DelayEntry>& heap, double now, uint64_t sequenceLimit);

    std::vector<DelayEntry> scaled_;
    std::vector<DelayEntry> unscaled_;
    std::vector<FrameEntry> nextFrame_;
    std::vector<detail::WaitNodePtr> endOfFrame_;
    std::vector<detail::WaitNodePtr> conditions_;
    std::vector<detail::WaitNodePtr> cancelled_;
    std::vector<detail::WaitNodePtr> spareBatch_;
    uint64_t sequence_ = 0;
    bool shuttingDown_ = false;
};

}  // namespace Engine
