// Preferences: the player's small key-value settings store, kept in SQLite.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Event.h"
#include "engine/services/PreferencesChanges.h"
#include "engine/services/PreferencesWriter.h"

struct sqlite3;

namespace Engine {

/// A key-value store of 32-bit integers and texts for device-local choices and the encrypted
/// save, in one SQLite file (normally prefs.db in the player's data folder).
///
/// Reads and writes go to memory, so a read always sees the latest value set. `Save` hands every
/// change made since the last save, as one snapshot, to the store's writer thread
/// (`PreferencesWriter`) and returns without waiting for the disk: the writer commits snapshots in
/// order, one transaction each (those that queue up behind a slow flush are folded into one), so
/// keys saved together (the save text, its timestamp and the user id) reach the disk all together
/// or not at all, even if the process is killed mid-write. The file is in WAL mode with
/// synchronous=FULL: a committed save survives a crash or a power cut. `Flush` waits for the
/// writer, for the moments that must not lose a save (quitting, clearing the data); the
/// destructor flushes what is still pending.
///
/// A failed commit is never reported on the writer's thread: `DeliverWriteResults`, which its
/// owner calls every frame (and the destructor calls), logs it on the main thread and raises
/// `OnWriteFailed`; its changes are tried again with the next save.
///
/// A damaged file never costs the player silently: it is moved aside (renamed, never deleted,
/// so it can be recovered by hand), a clear console error names both paths, a fresh store is
/// started and the caller learns it from `OpenStatus`. When the file cannot be opened at all the
/// store keeps working in memory and every `Save` reports the failure.
///
/// Main thread only (the writer thread is the store's own).
class Preferences {
public:
    enum class OpenOutcome {
        Opened,               ///< an existing file was read
        Created,              ///< no file existed; a new one was made
        RecoveredFromDamage,  ///< the file was damaged, moved aside, and a new one was made
        Failed,               ///< no file could be used; the store works in memory only
    };

    struct OpenStatus {
        OpenOutcome outcome = OpenOutcome::Failed;
        std::string message;                 ///< what happened, for the console and the caller
        std::filesystem::path movedAsideTo;  ///< the damaged file's new name, when one was moved
    };

    /// Opens (or creates) the store at file; the outcome is in `Status()`.
    explicit Preferences(std::filesystem::path file);
    /// Saves pending changes and waits for the writer (a failed save gets one last try), then
    /// closes the file.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// How opening went: opened, created, recovered from a damaged file, or failed.
    const OpenStatus& Status() const { return status_; }
    /// The store's file path.
    const std::filesystem::path& File() const { return file_; }

    /// The integer under key, or fallback when the key is absent or holds a text.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    /// The text under key, or fallback when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// Whether key holds a value (of either kind).
    bool HasKey(std::string_view key) const;

    /// Stores an integer under key, replacing any value; written at the next `Save`.
    void SetInt(std::string_view key, std::int32_t value);
    /// Stores a text under key, replacing any value; written at the next `Save`.
    void SetString(std::string_view key, std::string_view value);
    /// Removes key; written at the next `Save`.
    void DeleteKey(std::string_view key);
    /// Removes every key; written at the next `Save`.
    void DeleteAll();

    /// Hands every change made since the last save to the writer, which commits it in one
    /// transaction; never waits for the disk. False, with a console error, when the file is not
    /// open. A commit that fails later writes nothing of its save: `DeliverWriteResults` reports
    /// it, and its changes go again, under the next save's.
    bool Save();
    /// Saves, then waits until the writer has tried everything handed over; true when all of it
    /// is on disk. Failures wait for `DeliverWriteResults`.
    bool Flush();
    /// Reports on the calling (main) thread what the writer finished since the last call: each
    /// failed commit is logged and raises `OnWriteFailed`, a damaged file's replacement updates
    /// `Status()`. Cheap when there is nothing to report. Returns the failures reported.
    int DeliverWriteResults();
    /// Raised by `DeliverWriteResults`, on the main thread, once per failed commit, with the
    /// reason; the failed changes stay pending.
    Event<const std::string&> OnWriteFailed;

    /// How many saves every store of the process has handed to its writer. Counted on the saving
    /// thread as the save is handed over, so a frame that saved is told apart from one that did
    /// not whenever its commit lands; snapshots that queue up are committed together, so the
    /// transactions may be fewer.
    static std::uint64_t CommitCount();
    /// Whether changes are not on disk yet: made since the last save, or handed over and not
    /// committed (queued, being written, or failed).
    bool HasPendingChanges() const;

private:
    using Value = PreferencesChanges::Value;
    using Values = std::map<std::string, Value, std::less<>>;

    bool OpenFile();
    bool OpenAndLoad(Values* values, int* sqliteError, std::string* error);
    bool Commit(const PreferencesChanges& changes, std::string* error);
    bool Transaction(const PreferencesChanges& changes, std::string* error, int* sqliteError);
    void CloseDatabase();

    // Main thread.
    std::filesystem::path file_;
    OpenStatus status_;
    bool open_ = false;
    Values values_;
    PreferencesChanges pending_;
    std::unique_ptr<PreferencesWriter> writer_;

    // The writer's thread, once it runs (before it, the constructor's): the connection, and
    // what the file holds, for rewriting all of it into a fresh file when the old one breaks.
    sqlite3* database_ = nullptr;
    Values written_;
    std::optional<std::pair<dev_t, ino_t>> fileIdentity_;  // the file the connection opened

    // A damaged file replaced by the writer, for the main thread's `Status()`.
    std::mutex replacedMutex_;
    std::optional<OpenStatus> replaced_;
};

}  // namespace Engine
