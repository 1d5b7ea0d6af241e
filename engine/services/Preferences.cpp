// Preferences: the player's small key-value settings store, kept in SQLite.
#include "engine/services/Preferences.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace {

// Keeps the player's settings in memory and saves changes to an SQLite file through a background
// writer. The constructor loads the table into values_; getters read that map alone, while setters
// update it and record the change in pending_. Save hands pending_ to the writer, whose thread
// runs Commit to write the batch as one transaction. written_ follows what the file holds, so that
// a file damaged during a save can be rebuilt. The outcome returns through DeliverWriteResults,
// which the owner has to call; replaced_ crosses between the threads under replacedMutex_.
std::atomic<std::uint64_t>& CommitCounter() {
    // One counter is shared by all Preferences objects in the process.
    static std::atomic<std::uint64_t> commits{0};
    return commits;
}

}  // namespace

namespace Engine {

namespace {

bool IsDamage(int sqliteError) {
    // An extended SQLite code keeps its primary code in the low eight bits: 267 & 0xFF is 11,
    // which is SQLITE_CORRUPT. Without the mask, the extended codes switched on in OpenAndLoad
    // would not match.
    const int primary = sqliteError & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A prepared statement that finalizes itself on every way out.
class Statement {
public:
    Statement(sqlite3* database, const char* sql) {
        result_ = sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr);
    }
    // After a failed prepare the pointer is null, which sqlite3_finalize accepts as a no-op.
    ~Statement() { sqlite3_finalize(statement_); }
    // A copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return result_ == SQLITE_OK; }
    sqlite3_stmt* Get() const { return statement_; }

private:
    sqlite3_stmt* statement_ = nullptr;
    int result_ = SQLITE_ERROR;
};

std::string TimestampForFileName() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    // The reentrant form is used because this runs on the writer's thread as well as during
    // construction. The time is UTC.
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &parts);
    return text;
}

// Runs sql and, when it returns rows, hands back the first column of the first row.
int Execute(sqlite3* database, const char* sql, std::string* firstValue = nullptr) {
    Statement statement(database, sql);
    if (!statement.Ok()) {
        return sqlite3_extended_errcode(database);
    }
    int result = sqlite3_step(statement.Get());
    if (result == SQLITE_ROW && firstValue != nullptr) {
        const unsigned char* text = sqlite3_column_text(statement.Get(), 0);
        *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    // The remaining rows are stepped through so that the statement completes and an error after
    // the first row is still reported.
    while (result == SQLITE_ROW) {
        result = sqlite3_step(statement.Get());
    }
    return result == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(database);
}

// The device and inode of a file, or nothing when it does not exist.
std::optional<std::pair<dev_t, ino_t>> IdentityOf(const std::filesystem::path& file) {
    struct stat info {};
    // Any failure of stat gives nothing, not just a missing file.
    if (::stat(file.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return std::make_pair(info.st_dev, info.st_ino);
}

// Renames a damaged file (and its write-ahead log and index) to a new, dated name beside it.
bool MoveDamagedFileAside(const std::filesystem::path& file, std::filesystem::path* movedTo,
                          std::string* failure) {
    std::filesystem::path target = file;
    target += ".damaged-" + TimestampForFileName();
    std::error_code code;
    // A POSIX rename silently replaces an existing target, so a free name is sought first: the
    // plain dated name, then the same with "-1", "-2" and so on.
    for (int suffix = 1; std::filesystem::exists(target, code); ++suffix) {
        target = file;
        target += ".damaged-" + TimestampForFileName() + "-" + std::to_string(suffix);
    }
    std::filesystem::rename(file, target, code);
    if (code) {
        *failure = code.message();
        return false;
    }
    // The write-ahead log and its index belong with the file they describe.
    for (const char* companion : {"-wal", "-shm"}) {
        std::filesystem::path from = file;
        from += companion;
        if (std::filesystem::exists(from, code)) {
            std::filesystem::path to = target;
            to += companion;
            std::filesystem::rename(from, to, code);
        }
    }
    *movedTo = target;
    return true;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    open_ = OpenFile();
    if (open_) {
        // Copied before the writer exists, so no lock is needed; afterwards only Commit changes
        // it.
        written_ = values_;
        writer_ = std::make_unique<PreferencesWriter>(
            [this](const PreferencesChanges& changes, std::string* error) {
                return Commit(changes, error);
            });
    }
}

Preferences::~Preferences() {
    // Unsaved changes are handed over and waited for, and remaining failures are reported, before
    // anything is torn down. OnWriteFailed can therefore still be raised from here.
    if (open_) {
        Save();
        writer_->Wait();
        if (writer_->HoldsFailure()) {
            writer_->HandOver({});  // a last try for a failed save
            writer_->Wait();
        }
        DeliverWriteResults();
    }
    // The writer's callback uses this object and its database, so the writer goes first.
    writer_.reset();
    CloseDatabase();
}

bool Preferences::OpenFile() {
    std::error_code code;
    // A bare file name has no parent to create. An error here is not checked, since the open that
    // follows fails and reports it.
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), code);
    }
    // Asked before opening, because the open creates a missing file. The answer separates Created
    // from Opened and limits recovery to files that were already there.
    const bool existed = std::filesystem::exists(file_, code);

    int sqliteError = SQLITE_OK;
    std::string error;
    if (OpenAndLoad(&values_, &sqliteError, &error)) {
        status_.outcome = existed ? OpenOutcome::Opened : OpenOutcome::Created;
        status_.message = (existed ? "opened " : "created ") + file_.string();
        return true;
    }
    CloseDatabase();
    // A load that failed midway may have left some rows in the map.
    values_.clear();
    // Only damage moves the file aside. A locked file or a refused permission leaves it where it
    // is.
    if (existed && IsDamage(sqliteError)) {
        std::string moveFailure;
        if (!MoveDamagedFileAside(file_, &status_.movedAsideTo, &moveFailure)) {
            // Never delete what we could not move: the store stays in memory and the file stays.
            status_.outcome = OpenOutcome::Failed;
            status_.message = "the preferences file " + file_.string() + " is damaged (" + error +
                              ") and could not be moved aside: " + moveFailure;
            Log::Error("Preferences: {}", status_.message);
            return false;
        }
        // A successful call leaves error untouched, so the message below still quotes the damage
        // found the first time.
        if (OpenAndLoad(&values_, &sqliteError, &error)) {
            status_.outcome = OpenOutcome::RecoveredFromDamage;
            status_.message = "the preferences file " + file_.string() + " was damaged (" + error +
                              "); it was moved to " + status_.movedAsideTo.string() +
                              " and a new one was started";
            Log::Error("Preferences: {}", status_.message);
            return true;
        }
        CloseDatabase();
        values_.clear();
    }
    status_.outcome = OpenOutcome::Failed;
    status_.message = "cannot open the preferences file " + file_.string() + ": " + error +
                      "; settings are kept in memory only";
    Log::Error("Preferences: {}", status_.message);
    return false;
}

// Expects no open connection. On failure database_ may stay set and values may be partly filled,
// so the caller closes and discards both. The integrity check comes before the table is created or
// read, so damage is noticed before its contents are used.
bool Preferences::OpenAndLoad(Values* values, int* sqliteError, std::string* error) {
    const int openResult = sqlite3_open_v2(file_.c_str(), &database_,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually provides a handle even when opening fails, and that handle has the more
    // precise message; the generic text serves when there is none.
    auto fail = [&](int code, const std::string& what) {
        *sqliteError = code;
        *error =
            what + ": " + (database_ != nullptr ? sqlite3_errmsg(database_) : sqlite3_errstr(code));
        return false;
    };
    if (openResult != SQLITE_OK) {
        return fail(openResult, "open");
    }
    sqlite3_extended_result_codes(database_, 1);
    // Waits up to two seconds for another connection's lock before giving up with a busy error.
    sqlite3_busy_timeout(database_, 2000);

    std::string journalMode;
    if (const int result = Execute(database_, "PRAGMA journal_mode=WAL", &journalMode);
        result != SQLITE_OK) {
        return fail(result, "journal mode");
    }
    if (journalMode != "wal") {
        *sqliteError = SQLITE_ERROR;
        *error = "the file refused WAL mode (" + journalMode + ")";
        return false;
    }
    // In WAL mode, FULL syncs the log at each commit, so a finished save survives a power loss.
    if (const int result = Execute(database_, "PRAGMA synchronous=FULL"); result != SQLITE_OK) {
        return fail(result, "synchronous mode");
    }
    std::string check;
    if (const int result = Execute(database_, "PRAGMA quick_check", &check); result != SQLITE_OK) {
        return fail(result, "integrity check");
    }
    // quick_check reports problems as rows, not as an error code. They are turned into
    // SQLITE_CORRUPT here so that IsDamage recognises them and recovery starts.
    if (check != "ok") {
        *sqliteError = SQLITE_CORRUPT;
        *error = "integrity check: " + check;
        return false;
    }
    if (const int result = Execute(database_,
                                   "CREATE TABLE IF NOT EXISTS prefs ("
                                   "key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
        result != SQLITE_OK) {
        return fail(result, "create table");
    }

    Statement select(database_, "SELECT key, value FROM prefs");
    if (!select.Ok()) {
        return fail(sqlite3_extended_errcode(database_), "read");
    }
    int result;
    while ((result = sqlite3_step(select.Get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 0));
        if (key == nullptr) {
            continue;
        }
        // The value column has no declared type, so SQLite keeps integers and texts as they were
        // bound, and the stored type decides which kind of value is built.
        switch (sqlite3_column_type(select.Get(), 1)) {
            case SQLITE_INTEGER:
                (*values)[key] = static_cast<std::int32_t>(sqlite3_column_int64(select.Get(), 1));
                break;
            case SQLITE_TEXT: {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 1));
                // Asked after the text, so the length is that of the UTF-8 form. Using it keeps
                // zero bytes inside a text.
                const int length = sqlite3_column_bytes(select.Get(), 1);
                (*values)[key] = std::string(text, static_cast<std::size_t>(length));
                break;
            }
            default:
                Log::Warning(
                    "Preferences: key \"{}\" holds neither an integer nor a text; "
                    "it is ignored",
                    key);
                break;
        }
    }
    // The loop ends on any result other than a row; only SQLITE_DONE means that the whole table
    // was read.
    if (result != SQLITE_DONE) {
        return fail(sqlite3_extended_errcode(database_), "read");
    }
    // Taken once SQLite has created the file. Commit compares against it before each save.
    fileIdentity_ = IdentityOf(file_);
    return true;
}

void Preferences::CloseDatabase() {
    if (database_ != nullptr) {
        sqlite3_close_v2(database_);
        // Null makes a second close harmless and tells Commit that no file is open.
        database_ = nullptr;
    }
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return fallback;
    }
    // Nothing is converted: if a key holds the text "5", GetInt with fallback 3 returns 3.
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value != nullptr ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::string(fallback);
    }
    const auto* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(fallback);
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    values_.insert_or_assign(std::string(key), value);
    // Later changes to a key replace earlier ones, so setting 1 and then 2 before a save writes
    // only 2.
    pending_.keys.insert_or_assign(std::string(key), Value(value));
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    pending_.keys.insert_or_assign(std::string(key), Value(std::string(value)));
}

void Preferences::DeleteKey(std::string_view key) {
    if (const auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
    }
    // An empty value stands for a deletion. It is recorded even when the key is not in memory,
    // where the SQL delete simply matches no row.
    pending_.keys.insert_or_assign(std::string(key), std::nullopt);
}

void Preferences::DeleteAll() {
    values_.clear();
    // The full delete covers earlier changes. Keys set afterwards are collected anew and written
    // after it, so they survive.
    pending_.keys.clear();
    pending_.deleteAll = true;
}

// Writes changes in one transaction; on the writer's thread.
bool Preferences::Transaction(const PreferencesChanges& changes, std::string* error,
                              int* sqliteError) {
    // The message is copied before the rollback, which would overwrite it on the connection.
    // Autocommit is off only while a transaction is open, so no rollback is attempted when the
    // begin failed or SQLite has already rolled back.
    auto fail = [&](const char* what, int code) {
        *sqliteError = code;
        *error = std::string(what) + ": " + sqlite3_errmsg(database_);
        if (sqlite3_get_autocommit(database_) == 0) {
            Execute(database_, "ROLLBACK");
        }
        return false;
    };
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // halfway through the changes.
    if (const int result = Execute(database_, "BEGIN IMMEDIATE"); result != SQLITE_OK) {
        return fail("begin", result);
    }
    if (changes.deleteAll) {
        if (const int result = Execute(database_, "DELETE FROM prefs"); result != SQLITE_OK) {
            return fail("delete all", result);
        }
    }
    Statement upsert(database_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    Statement erase(database_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.Ok() || !erase.Ok()) {
        return fail("prepare", sqlite3_extended_errcode(database_));
    }
    for (const auto& [key, value] : changes.keys) {
        sqlite3_stmt* statement = value ? upsert.Get() : erase.Get();
        // A statement that has been stepped must be reset before it can be bound again for the
        // next key.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        // SQLITE_STATIC makes no copy. The batch outlives both statements, so the key and text
        // bytes remain valid through each step.
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const auto* number = std::get_if<std::int32_t>(&*value)) {
                sqlite3_bind_int64(statement, 2, *number);
            } else {
                const auto& text = std::get<std::string>(*value);
                sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_STATIC,
                                    SQLITE_UTF8);
            }
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            return fail("write", sqlite3_extended_errcode(database_));
        }
    }
    if (const int result = Execute(database_, "COMMIT"); result != SQLITE_OK) {
        return fail("commit", result);
    }
    return true;
}

// The writer's commit of one snapshot, on its thread.
bool Preferences::Commit(const PreferencesChanges& changes, std::string* error) {
    // A failed recovery further down leaves the database closed, and later saves then end here.
    if (database_ == nullptr) {
        *error = "the preferences file " + file_.string() + " is not open";
        return false;
    }
    // SQLite goes on writing to a file that was deleted while it was open, and the save would
    // vanish with the process: a file that is gone or replaced fails the save instead.
    if (!fileIdentity_ || IdentityOf(file_) != fileIdentity_) {
        *error = "the preferences file " + file_.string() +
                 " was removed or replaced while the game ran";
        return false;
    }
    int sqliteError = SQLITE_OK;
    bool saved = Transaction(changes, error, &sqliteError);
    if (!saved && IsDamage(sqliteError)) {
        // The file broke under us. The writer knows the whole store, so start a fresh file and
        // write all of it there rather than losing this save.
        CloseDatabase();
        OpenStatus replaced;
        std::string moveFailure;
        Values fresh;
        // The new file is opened only if the old one has left its path; otherwise the damaged file
        // would be opened again.
        if (MoveDamagedFileAside(file_, &replaced.movedAsideTo, &moveFailure) &&
            OpenAndLoad(&fresh, &sqliteError, error)) {
            // written_ is the state before this batch. The new file gets that state first, with
            // the batch joined on top, all in one transaction: if written_ holds a and b and the
            // batch sets b, a is written again too.
            PreferencesChanges everything;
            everything.deleteAll = true;
            for (const auto& [key, value] : written_) {
                everything.keys.emplace(key, value);
            }
            everything.Absorb(PreferencesChanges(changes));
            saved = Transaction(everything, error, &sqliteError);
            replaced.outcome = OpenOutcome::RecoveredFromDamage;
            replaced.message = "the preferences file was damaged while saving; it was moved to " +
                               replaced.movedAsideTo.string();
        } else {
            CloseDatabase();
            // Filled only when the move failed. If opening the new file failed instead, error
            // already gives the reason.
            if (!moveFailure.empty()) {
                *error += "; the damaged file could not be moved aside: " + moveFailure;
            }
            replaced.outcome = OpenOutcome::Failed;
            replaced.message = "the preferences file " + file_.string() +
                               " was damaged while saving and no new one could be started (" +
                               *error + "); settings are kept in memory only";
        }
        // This runs on the writer's thread, so the new status is parked here for
        // DeliverWriteResults instead of being put into status_ directly.
        std::lock_guard lock(replacedMutex_);
        replaced_ = std::move(replaced);
    }
    if (saved) {
        // Applied only after a successful commit, so written_ does not run ahead of the file.
        changes.ApplyTo(written_);
    }
    return saved;
}

bool Preferences::HasPendingChanges() const {
    // Changes count as pending until they are written, including batches already handed over.
    // There is no writer when the file could not be opened.
    return !pending_.Empty() || (writer_ != nullptr && writer_->HasUnwritten());
}

bool Preferences::Save() {
    // With nothing to write this succeeds even if the file is not open.
    if (pending_.Empty()) {
        return true;
    }
    if (!open_) {
        Log::Error("Preferences: cannot save, the preferences file {} is not open ({})",
                   file_.string(), status_.message);
        return false;
    }
    // The exchange leaves pending_ empty for the next batch. True means handed over, not yet
    // written; a write error shows up later through DeliverWriteResults.
    writer_->HandOver(std::exchange(pending_, {}));
    // Counts batches handed over, whether or not their transaction succeeds. Relaxed order is
    // enough because no other data depends on the counter.
    CommitCounter().fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool Preferences::Flush() {
    const bool handedOver = Save();
    if (writer_ == nullptr) {
        return handedOver;
    }
    // Wait stands first so that the short circuit cannot skip it.
    return writer_->Wait() && handedOver;
}

int Preferences::DeliverWriteResults() {
    if (writer_ == nullptr) {
        return 0;
    }
    std::optional<OpenStatus> replaced;
    {
        // The lock covers only the swap; logging happens after its release, so it does not hold up
        // the writer.
        std::lock_guard lock(replacedMutex_);
        replaced = std::exchange(replaced_, std::nullopt);
    }
    if (replaced) {
        // Updated before the failures are reported, so handlers of OnWriteFailed already see the
        // new status.
        status_ = std::move(*replaced);
        if (status_.outcome == OpenOutcome::RecoveredFromDamage) {
            Log::Error(
                "Preferences: the preferences file {} was damaged; it was moved to {} and "
                "the settings were written to a new file",
                file_.string(), status_.movedAsideTo.string());
        } else {
            Log::Error("Preferences: {}", status_.message);
        }
    }
    if (!writer_->HasFailures()) {
        return 0;
    }
    // Moved into a local list first, so the loop does not depend on what handlers do to the
    // writer. They run on the thread that called this method.
    const std::vector<PreferencesWriter::Failure> failures = writer_->TakeFailures();
    for (const PreferencesWriter::Failure& failure : failures) {
        Log::Error("Preferences: saving to {} failed, nothing of this save was written: {}",
                   file_.string(), failure.error);
        OnWriteFailed.Invoke(failure.error);
    }
    return static_cast<int>(failures.size());
}

std::uint64_t Preferences::CommitCount() {
    return CommitCounter().load(std::memory_order_relaxed);
}

}  // namespace Engine
