// PreferencesWriter: the one thread that commits a preferences store's saves to its file.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/PreferencesChanges.h"

namespace Engine {

/// Commits handed-over snapshots of a store's changes on a thread of its own, so that a frame
/// that saves never waits for the disk's flush.
///
/// Snapshots are committed in the order they were handed over, each through `Commit` (one
/// durable transaction, all or nothing). Snapshots that queue up while a commit runs are folded
/// into one, later over earlier, and committed together. A snapshot whose commit fails is kept,
/// folded under whatever is handed over next and tried again with it (an empty hand-over just
/// tries it again); its failure is reported through `TakeFailures` on the thread that owns the
/// writer, never on the writer's.
///
/// `HandOver`, `Wait`, `TakeFailures` and the destructor belong to one thread (the main thread);
/// `Commit` runs on the writer's thread only, one call at a time.
class PreferencesWriter {
public:
    /// Writes one snapshot durably, all of it or none of it; on failure says why in error.
    using Commit = std::function<bool(const PreferencesChanges& changes, std::string* error)>;

    /// A snapshot whose commit failed: the newest save it held and the reason.
    struct Failure {
        std::uint64_t save = 0;
        std::string error;
    };

    /// Ready to take snapshots; the thread starts with the first one.
    explicit PreferencesWriter(Commit commit);
    /// Waits for what was handed over (see `Wait`), then stops the thread; a kept failure is not
    /// tried again.
    ~PreferencesWriter();
    PreferencesWriter(const PreferencesWriter&) = delete;
    PreferencesWriter& operator=(const PreferencesWriter&) = delete;

    /// Queues changes behind those handed over before, with a kept failure under them; returns
    /// their save number (1, 2, ...). Never waits for the disk.
    std::uint64_t HandOver(PreferencesChanges changes);
    /// Blocks until everything handed over has been tried; true when all of it is on disk,
    /// false when a failed snapshot is kept.
    bool Wait();
    /// The failures since the last call, oldest first.
    std::vector<Failure> TakeFailures();
    /// Whether a failure waits for `TakeFailures` (any thread, cheap enough for every frame).
    bool HasFailures() const;
    /// Whether a failed snapshot is kept for the next hand-over.
    bool HoldsFailure() const;
    /// Whether something handed over is not on disk yet: queued, being written, or failed.
    bool HasUnwritten() const;
    /// How many transactions the writer has committed.
    std::uint64_t Committed() const;

private:
    void Run();

    Commit commit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the writer: something to write, or stop
    std::condition_variable settled_;  // waiters: a commit ended
    std::optional<PreferencesChanges> queued_;
    bool held_ = false;     // queued_ is a failed snapshot waiting for a new hand-over or Wait
    bool writing_ = false;  // a commit runs outside the lock
    bool stopping_ = false;
    std::uint64_t handedOver_ = 0;
    std::uint64_t committed_ = 0;
    std::vector<Failure> failures_;
    // Whether failures_ holds any, written under the lock: HasFailures, asked every frame,
    // reads it alone.
    std::atomic<bool> failing_{false};
    std::thread thread_;
};

}  // namespace Engine
