// PreferencesWriter: the one thread that commits a preferences store's saves to its file.
#include "engine/services/PreferencesWriter.h"

#include <exception>
#include <utility>

namespace Engine {

// Passes snapshots from the owning thread to a worker through one slot, `queued_`, guarded by
// `mutex_`. `HandOver` fills the slot and wakes `Run`, which empties it, commits outside the lock
// and puts a failed snapshot back. `held_` then keeps `Run` from retrying until another hand-over
// clears it.
PreferencesWriter::PreferencesWriter(Commit commit) : commit_(std::move(commit)) {}

PreferencesWriter::~PreferencesWriter() {
    Wait();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::uint64_t PreferencesWriter::HandOver(PreferencesChanges changes) {
    std::uint64_t save = 0;
    {
        std::lock_guard lock(mutex_);
        save = ++handedOver_;
        if (queued_) {
            queued_->Absorb(std::move(changes));
        } else if (!changes.Empty()) {
            queued_ = std::move(changes);
        }
        // Cleared even when changes is empty, so a bare hand-over still releases a failed snapshot
        // for another try.
        held_ = false;
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
        }
    }
    wake_.notify_one();
    return save;
}

bool PreferencesWriter::Wait() {
    std::unique_lock lock(mutex_);
    // A held snapshot counts as settled, or a failed commit would block this forever; `writing_`
    // covers the time when the slot is empty but its commit still runs.
    settled_.wait(lock, [this] { return !writing_ && (!queued_ || held_); });
    return !queued_;
}

std::vector<PreferencesWriter::Failure> PreferencesWriter::TakeFailures() {
    std::lock_guard lock(mutex_);
    failing_.store(false, std::memory_order_relaxed);
    return std::exchange(failures_, {});
}

bool PreferencesWriter::HasFailures() const {
    return failing_.load(std::memory_order_acquire);
}

bool PreferencesWriter::HoldsFailure() const {
    std::lock_guard lock(mutex_);
    return queued_.has_value() && held_;
}

bool PreferencesWriter::HasUnwritten() const {
    std::lock_guard lock(mutex_);
    return writing_ || queued_.has_value();
}

std::uint64_t PreferencesWriter::Committed() const {
    std::lock_guard lock(mutex_);
    return committed_;
}

void PreferencesWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (queued_ && !held_); });
        if (!queued_ || held_) {
            return;  // stopping, with nothing more to try
        }
        PreferencesChanges changes = std::move(*queued_);
        // Moving the value out leaves the optional engaged, so without the reset the slot would
        // still look full.
        queued_.reset();
        const std::uint64_t save = handedOver_;
        writing_ = true;
        lock.unlock();
        std::string error;
        bool written = false;
        // An exception counts as a failed commit; if it left the thread's function, it would
        // terminate the process.
        try {
            written = commit_(changes, &error);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        lock.lock();
        writing_ = false;
        if (written) {
            ++committed_;
        } else {
            // Kept under whatever came meanwhile, so the retry keeps the order of the saves.
            const bool newerArrived = queued_.has_value() || handedOver_ != save;
            if (queued_) {
                changes.Absorb(std::move(*queued_));
            }
            queued_ = std::move(changes);
            // If save 2 arrives while save 1 is failing, `handedOver_` is 2 and `save` is 1, so
            // both are tried at once; with nothing newer, the snapshot is held.
            held_ = !newerArrived;
            failures_.push_back({save, std::move(error)});
            failing_.store(true, std::memory_order_release);
        }
        settled_.notify_all();
    }
}

}  // namespace Engine
