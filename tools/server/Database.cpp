// Database: the server's one SQLite connection, shared by the HTTP workers under a lock.
#include "tools/server/Database.h"

#include <sqlite3.h>

namespace Quarn::Tools {
namespace {

// Names are stored once in players; the boards keep only each player's best. Transfer codes
// hold their own snapshot of the save, so a later backup cannot change what a code hands out.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS bans (
    kind TEXT NOT NULL,
    value TEXT NOT NULL,
    reason TEXT NOT NULL,
    created_ms INTEGER NOT NULL,
    PRIMARY KEY (kind, value));
CREATE TABLE IF NOT EXISTS transfer_codes (
    code TEXT PRIMARY KEY,
    user_guid TEXT NOT NULL,
    device_code TEXT NOT NULL,
    save_data TEXT NOT NULL,
    created_ms INTEGER NOT NULL,
    expires_ms INTEGER NOT NULL,
    redeemed_ms INTEGER,
    redeemed_device TEXT);
CREATE INDEX IF NOT EXISTS transfer_codes_by_user ON transfer_codes (user_guid, created_ms);
CREATE TABLE IF NOT EXISTS players (
    player_id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    updated_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS story_scores (
    player_id TEXT PRIMARY KEY,
    chapter INTEGER NOT NULL,
    stage INTEGER NOT NULL,
    achieved_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS story_scores_by_rank
    ON story_scores (chapter DESC, stage DESC, achieved_ms, player_id);
CREATE TABLE IF NOT EXISTS tower_scores (
    player_id TEXT PRIMARY KEY,
    floor INTEGER NOT NULL,
    achieved_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS tower_scores_by_rank ON tower_scores (floor DESC, achieved_ms, player_id);
CREATE TABLE IF NOT EXISTS chat_messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    player_id TEXT NOT NULL,
    channel TEXT NOT NULL,
    message TEXT NOT NULL,
    received_ms INTEGER NOT NULL);
)sql";

}  // namespace

Database::Database(const std::string& path) {
    const int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open the database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    if (path != ":memory:" && !path.empty()) {
        // WAL with NORMAL sync: a crash loses at most the last commits, never the file.
        Execute("PRAGMA journal_mode=WAL;");
        Execute("PRAGMA synchronous=NORMAL;");
    }
    Execute("PRAGMA foreign_keys=ON;");
    CreateSchema();
}

Database::~Database() {
    sqlite3_close(db_);
}

std::unique_lock<std::mutex> Database::Lock() {
    return std::unique_lock(mutex_);
}

void Database::Execute(std::string_view sql) {
    char* error = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("SQLite exec failed: " + message);
    }
}

Statement Database::Prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK) {
        throw DatabaseError(std::string("SQLite prepare failed: ") + sqlite3_errmsg(db_));
    }
    return Statement(db_, stmt);
}

void Database::CreateSchema() {
    auto lock = Lock();
    Execute(kSchema);
}

}  // namespace Quarn::Tools
