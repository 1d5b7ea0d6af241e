// Preferences: the player's small key-value settings store, kept in SQLite.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace Engine {

/// A key-value store of 32-bit integers and texts for device-local choices and the encrypted
/// save, in one SQLite file (normally prefs.db in the player's data folder).
///
/// Reads and writes go to memory; `Save` commits every change made since the last save in one
/// transaction, so keys written together (the save text, its timestamp and the user id) reach the
/// disk all together or not at all, even if the process dies mid-write. The file is in WAL mode
/// with synchronous=FULL: a committed save survives a crash or a power cut. The destructor saves
/// what is still pending.
///
/// A damaged file never costs the player silently: it is moved aside (renamed, never deleted,
/// so it can be recovered by hand), a clear console error names both paths, a fresh store is
/// started and the caller learns it from `OpenStatus`. When the file cannot be opened at all the
/// store keeps working in memory and every `Save` reports the failure.
///
/// Main thread only.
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
    /// Saves pending changes, then closes the file.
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

    /// Commits every pending change in one transaction and flushes it to disk. On failure nothing
    /// of this save reaches the file, the changes stay pending for the next try, the console gets
    /// the reason and false is returned.
    bool Save();
    /// How many transactions every store of the process has committed to disk: a frame that
    /// commits one waits on the disk's flush, which timing figures keep apart.
    static std::uint64_t CommitCount();
    /// Whether changes are waiting for `Save`.
    bool HasPendingChanges() const { return deleteAllPending_ || !pending_.empty(); }

private:
    using Value = std::variant<std::int32_t, std::string>;

    bool OpenFile();
    bool OpenAndLoad(int* sqliteError, std::string* error);
    bool WriteAll(bool everything, std::string* error, int* sqliteError);
    bool MoveDamagedFileAside(const std::string& reason);
    void CloseDatabase();

    std::filesystem::path file_;
    sqlite3* database_ = nullptr;
    OpenStatus status_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_;  // nullopt: delete
    bool deleteAllPending_ = false;
};

}  // namespace Engine
