// Statement: one prepared SQLite statement with bound parameters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Quarn::Tools {

/// A prepared statement, owned and finalised on destruction. Values always travel as bound
/// parameters (1-based indices), so outside text can never change what a statement does.
/// Step walks result rows; Run executes a statement that returns none.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Binds a text (copied by SQLite) to parameter index.
    Statement& Bind(int index, std::string_view text);
    /// Binds a 64-bit integer to parameter index.
    Statement& Bind(int index, std::int64_t value);
    /// Binds SQL NULL to parameter index.
    Statement& BindNull(int index);

    /// Advances to the next row: true when a row is ready, false when done; throws on error.
    bool Step();
    /// Steps until done, for statements without result rows; throws on error.
    void Run();

    /// The text of a column of the current row ("" for NULL).
    std::string ColumnText(int column) const;
    /// The integer of a column of the current row (0 for NULL).
    std::int64_t ColumnInt(int column) const;
    /// Whether a column of the current row is NULL.
    bool ColumnIsNull(int column) const;

private:
    void Check(int rc, const char* what) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

}  // namespace Quarn::Tools
