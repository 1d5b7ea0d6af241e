// Engine::detail wait ends: the per-wait steps of the scheduler's own files, kept inline.
#pragma once

#include "engine/async/WaitNode.h"

namespace Engine::detail {

/// Lets go of the wait's token registrations. Most slots are empty (a wait observes its
/// owner's token at most), and those are passed over rather than called into.
inline void ReleaseRegistrations(WaitNode& node) {
    for (CancellationRegistration& registration : node.registrations) {
        if (registration.Active()) {
            registration.Unregister();
        }
    }
}

/// ResumeWait for a node its queue has handed over: the caller's handle (a local, or an entry
/// of a batch taken off the queue, out of the coroutine's reach) keeps the node while the
/// coroutine lets go of its own, so no extra handle is taken for the call.
inline void ResumeTakenWait(const WaitNodePtr& node) {
    if (node->finished) {
        return;
    }
    node->finished = true;
    node->resumed = true;
    ReleaseRegistrations(*node);
    node->handle.resume();
}

}  // namespace Engine::detail
