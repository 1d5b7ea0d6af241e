// Preferences: the player's small key-value settings store, kept in SQLite.
#include "engine/services/Preferences.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace {

std::atomic<std::uint64_t>& CommitCounter() {
    static std::atomic<std::uint64_t> commits{0};
    return commits;
}

}  // namespace

namespace Engine {

namespace {

bool IsDamage(int sqliteError) {
    const int primary = sqliteError & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A prepared statement that finalizes itself on every way out.
class Statement {
public:
    Statement(sqlite3* database, const char* sql) {
        result_ = sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr);
    }
    ~Statement() { sqlite3_finalize(statement_); }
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
    while (result == SQLITE_ROW) {
        result = sqlite3_step(statement.Get());
    }
    return result == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(database);
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    OpenFile();
}

Preferences::~Preferences() {
    if (HasPendingChanges() && database_ != nullptr) {
        Save();
    }
    CloseDatabase();
}

bool Preferences::OpenFile() {
    std::error_code code;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), code);
    }
    const bool existed = std::filesystem::exists(file_, code);

    int sqliteError = SQLITE_OK;
    std::string error;
    if (OpenAndLoad(&sqliteError, &error)) {
        status_.outcome = existed ? OpenOutcome::Opened : OpenOutcome::Created;
        status_.message = (existed ? "opened " : "created ") + file_.string();
        return true;
    }
    CloseDatabase();
    values_.clear();
    if (existed && IsDamage(sqliteError)) {
        if (!MoveDamagedFileAside(error)) {
            return false;
        }
        if (OpenAndLoad(&sqliteError, &error)) {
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

bool Preferences::OpenAndLoad(int* sqliteError, std::string* error) {
    const int openResult = sqlite3_open_v2(file_.c_str(), &database_,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
    if (const int result = Execute(database_, "PRAGMA synchronous=FULL"); result != SQLITE_OK) {
        return fail(result, "synchronous mode");
    }
    std::string check;
    if (const int result = Execute(database_, "PRAGMA quick_check", &check); result != SQLITE_OK) {
        return fail(result, "integrity check");
    }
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
        switch (sqlite3_column_type(select.Get(), 1)) {
            case SQLITE_INTEGER:
                values_[key] = static_cast<std::int32_t>(sqlite3_column_int64(select.Get(), 1));
                break;
            case SQLITE_TEXT: {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 1));
                const int length = sqlite3_column_bytes(select.Get(), 1);
                values_[key] = std::string(text, static_cast<std::size_t>(length));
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
    if (result != SQLITE_DONE) {
        return fail(sqlite3_extended_errcode(database_), "read");
    }
    return true;
}

bool Preferences::MoveDamagedFileAside(const std::string& reason) {
    std::filesystem::path target = file_;
    target += ".damaged-" + TimestampForFileName();
    std::error_code code;
    for (int suffix = 1; std::filesystem::exists(target, code); ++suffix) {
        target = file_;
        target += ".damaged-" + TimestampForFileName() + "-" + std::to_string(suffix);
    }
    std::filesystem::rename(file_, target, code);
    if (code) {
        // Never delete what we could not move: the store stays in memory and the file stays.
        status_.message = "the preferences file " + file_.string() + " is damaged (" + reason +
                          ") and could not be moved aside: " + code.message();
        return false;
    }
    // The write-ahead log and its index belong with the file they describe.
    for (const char* companion : {"-wal", "-shm"}) {
        std::filesystem::path from = file_;
        from += companion;
        if (std::filesystem::exists(from, code)) {
            std::filesystem::path to = target;
            to += companion;
            std::filesystem::rename(from, to, code);
        }
    }
    status_.movedAsideTo = target;
    return true;
}

void Preferences::CloseDatabase() {
    if (database_ != nullptr) {
        sqlite3_close_v2(database_);
        database_ = nullptr;
    }
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return fallback;
    }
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
    pending_.insert_or_assign(std::string(key), Value(value));
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    pending_.insert_or_assign(std::string(key), Value(std::string(value)));
}

void Preferences::DeleteKey(std::string_view key) {
    if (const auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
    }
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void Preferences::DeleteAll() {
    values_.clear();
    pending_.clear();
    deleteAllPending_ = true;
}

bool Preferences::WriteAll(bool everything, std::string* error, int* sqliteError) {
    auto fail = [&](const char* what) {
        *sqliteError = sqlite3_extended_errcode(database_);
        *error = std::string(what) + ": " + sqlite3_errmsg(database_);
        return false;
    };
    if (everything || deleteAllPending_) {
        if (Execute(database_, "DELETE FROM prefs") != SQLITE_OK) {
            return fail("delete all");
        }
    }
    Statement upsert(database_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    Statement erase(database_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.Ok() || !erase.Ok()) {
        return fail("prepare");
    }
    auto write = [&](const std::string& key, const Value* value) {
        sqlite3_stmt* statement = value != nullptr ? upsert.Get() : erase.Get();
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value != nullptr) {
            if (const auto* number = std::get_if<std::int32_t>(value)) {
                sqlite3_bind_int64(statement, 2, *number);
            } else {
                const auto& text = std::get<std::string>(*value);
                sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_STATIC,
                                    SQLITE_UTF8);
            }
        }
        return sqlite3_step(statement) == SQLITE_DONE;
    };
    if (everything) {
        for (const auto& [key, value] : values_) {
            if (!write(key, &value)) {
                return fail("write");
            }
        }
        return true;
    }
    for (const auto& [key, value] : pending_) {
        if (!write(key, value ? &*value : nullptr)) {
            return fail("write");
        }
    }
    return true;
}

bool Preferences::Save() {
    if (!HasPendingChanges()) {
        return true;
    }
    if (database_ == nullptr) {
        Log::Error("Preferences: cannot save, the preferences file {} is not open ({})",
                   file_.string(), status_.message);
        return false;
    }
    auto commit = [this](bool everything, std::string* error, int* sqliteError) {
        if (const int result = Execute(database_, "BEGIN IMMEDIATE"); result != SQLITE_OK) {
            *sqliteError = result;
            *error = std::string("begin: ") + sqlite3_errmsg(database_);
            return false;
        }
        if (WriteAll(everything, error, sqliteError)) {
            if (const int result = Execute(database_, "COMMIT"); result == SQLITE_OK) {
                return true;
            } else {
                *sqliteError = result;
                *error = std::string("commit: ") + sqlite3_errmsg(database_);
            }
        }
        if (sqlite3_get_autocommit(database_) == 0) {
            Execute(database_, "ROLLBACK");
        }
        return false;
    };

    std::string error;
    int sqliteError = SQLITE_OK;
    bool saved = commit(false, &error, &sqliteError);
    if (!saved && IsDamage(sqliteError)) {
        // The file broke under us. Memory holds the whole store, so start a fresh file and
        // write all of it there rather than losing this save.
        CloseDatabase();
        const auto kept = values_;
        if (MoveDamagedFileAside(error) && OpenAndLoad(&sqliteError, &error)) {
            values_ = kept;
            saved = commit(true, &error, &sqliteError);
            status_.outcome = OpenOutcome::RecoveredFromDamage;
            status_.message = "the preferences file was damaged while saving; it was moved to " +
                              status_.movedAsideTo.string();
            Log::Error(
                "Preferences: the preferences file {} was damaged; it was moved to {} and "
                "the settings were written to a new file",
                file_.string(), status_.movedAsideTo.string());
        } else {
            CloseDatabase();
            values_ = kept;
        }
    }
    if (!saved) {
        Log::Error("Preferences: saving to {} failed, nothing of this save was written: {}",
                   file_.string(), error);
        return false;
    }
    pending_.clear();
    deleteAllPending_ = false;
    CommitCounter().fetch_add(1, std::memory_order_relaxed);
    return true;
}

std::uint64_t Preferences::CommitCount() {
    return CommitCounter().load(std::memory_order_relaxed);
}

}  // namespace Engine
