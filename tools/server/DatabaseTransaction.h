// DatabaseTransaction: a write transaction that rolls back unless committed.
#pragma once

namespace Quarn::Tools {

class Database;

/// Begins an immediate (write) transaction on construction and rolls it back on destruction
/// unless Commit ran, so a failing statement in the middle leaves nothing half-written. The
/// caller holds the database lock for the transaction's whole life.
class DatabaseTransaction {
public:
    explicit DatabaseTransaction(Database& db);
    ~DatabaseTransaction();
    DatabaseTransaction(const DatabaseTransaction&) = delete;
    DatabaseTransaction& operator=(const DatabaseTransaction&) = delete;

    /// Makes the transaction's changes durable; throws when SQLite refuses.
    void Commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace Quarn::Tools
