/*
 * Creates the cancellation source on first request; cancelled_ carries over a cancellation made
 * before any token was taken.
 */
#include "engine/async/TaskOwner.h"

namespace Engine {

TaskOwner::~TaskOwner() {
    if (source_) {
        source_->Cancel();
    }
}

CancellationToken TaskOwner::OwnerToken() const {
    if (!source_) {
        source_ = std::make_unique<CancellationSource>();
        if (cancelled_) {
            source_->Cancel();
        }
    }
    return source_->Token();
}

void TaskOwner::CancelOwnedTasks() {
    cancelled_ = true;
    if (source_) {
        source_->Cancel();
    }
}

void TaskOwner::ReopenOwnedTasks() {
    cancelled_ = false;
    // Dropping the source makes the next OwnerToken build a fresh, uncancelled one.
    source_.reset();
}

}  // namespace Engine
