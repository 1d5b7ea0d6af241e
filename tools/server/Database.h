// Database: the server's one SQLite connection, shared by the HTTP workers under a lock.
#pragma once

#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/server/Statement.h"

struct sqlite3;

namespace Quarn::Tools {

/// Raised when SQLite cannot open the file or run a statement; the message names the failing
/// operation and SQLite's own error text.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One SQLite connection (a file, or ":memory:" for tests) with the server's schema. SQLite is
/// fast enough here that one connection serialised by a mutex beats a pool: every store takes
/// Lock(), prepares its statements with bound parameters (never text pasted into SQL), runs
/// them and releases the lock, so a store's read-check-write steps are atomic together.
class Database {
public:
    /// Opens (or creates) the database at path, in WAL mode for files, and creates the schema.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Holds the connection for the calling thread; keep it while statements run.
    [[nodiscard]] std::unique_lock<std::mutex> Lock();
    /// Runs SQL without parameters (schema, pragmas, transaction control); the lock must be held.
    void Execute(std::string_view sql);
    /// Prepares one statement; bind its parameters before running it; the lock must be held.
    Statement Prepare(std::string_view sql);

private:
    void CreateSchema();

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace Quarn::Tools
