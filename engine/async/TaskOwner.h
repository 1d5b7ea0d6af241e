// Engine::TaskOwner: the base of objects whose tasks stop when they do (components).
#pragma once

#include <memory>

#include "engine/async/Cancellation.h"

namespace Engine {

/// Something tasks are started on behalf of. A coroutine whose first parameter is a TaskOwner
/// (a member coroutine of a Component: the object is the hidden first parameter) is owned by
/// it, and so is every task started while an owned task runs, unless that one has an owner of
/// its own. Every wait of an owned task also observes the owner's token, so cancelling the
/// owner ends them all with OperationCancelled: catch blocks and destructors in the task run,
/// nothing resumes afterwards.
///
/// The engine cancels a component's owned tasks when the component or its object is
/// destroyed, and resumes them while it still lives (see World); a parked pooled object has
/// them cancelled with SceneObject::CancelOwnedTasks. Main thread only.
class TaskOwner {
public:
    TaskOwner() = default;
    TaskOwner(const TaskOwner&) = delete;  // identity is the point: tasks hold its token
    TaskOwner& operator=(const TaskOwner&) = delete;
    /// Cancels what is left; the engine should have stopped them already, while the derived
    /// object was whole.
    virtual ~TaskOwner();

    /// The token every owned task observes. After CancelOwnedTasks it reads cancelled (new
    /// tasks end at their first wait) until ReopenOwnedTasks.
    CancellationToken OwnerToken() const;
    /// Whether a task has taken the token since the last reopen (so there may be one to stop).
    bool MayOwnTasks() const { return source_ != nullptr; }

protected:
    /// Cancels every owned task's wait (their resumption is queued with the scheduler: the
    /// engine resumes them at once, see World).
    void CancelOwnedTasks();
    /// After a cancellation, lets tasks started from now on be owned and run again.
    void ReopenOwnedTasks();

private:
    mutable std::unique_ptr<CancellationSource> source_;
    bool cancelled_ = false;
};

}  // namespace Engine
