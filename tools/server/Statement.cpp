// Statement: one prepared SQLite statement with bound parameters.
#include "tools/server/Statement.h"

#include <sqlite3.h>

#include "tools/server/Database.h"

namespace Quarn::Tools {

// Takes over a prepared SQLite statement, passes values in and rows out, and turns SQLite error
// codes into DatabaseError. The connection is only borrowed, for its error text, and must outlive
// the statement's use. Values are bound before the first Step, and columns are read only after a
// Step that returned true.
Statement::Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

Statement::~Statement() {
    if (stmt_ != nullptr) {
        sqlite3_finalize(stmt_);
    }
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    // Clearing the source leaves one owner, so the statement is not finalised twice.
    other.stmt_ = nullptr;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so text may be a temporary and
    // needs no terminating zero.
    Check(
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
        "bind text");
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value), "bind integer");
    return *this;
}

Statement& Statement::BindNull(int index) {
    Check(sqlite3_bind_null(stmt_, index), "bind null");
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Neither a row nor done means an error code here, so Check throws.
    Check(rc, "step");
    return false;
}

void Statement::Run() {
    while (Step()) {
    }
}

std::string Statement::ColumnText(int column) const {
    // The text is fetched before its byte count because fetching may convert the value; using the
    // count preserves embedded zero bytes.
    const auto* text = sqlite3_column_text(stmt_, column);
    if (text == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t Statement::ColumnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::ColumnIsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

void Statement::Check(int rc, const char* what) const {
    if (rc != SQLITE_OK) {
        throw DatabaseError(std::string("SQLite ") + what + " failed: " + sqlite3_errmsg(db_));
    }
}

}  // namespace Quarn::Tools
