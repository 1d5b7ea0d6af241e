// DatabaseTransaction: a write transaction that rolls back unless committed.
#include "tools/server/DatabaseTransaction.h"

#include "tools/server/Database.h"

namespace Quarn::Tools {

DatabaseTransaction::DatabaseTransaction(Database& db) : db_(db) {
    db_.Execute("BEGIN IMMEDIATE;");
}

DatabaseTransaction::~DatabaseTransaction() {
    if (!done_) {
        try {
            db_.Execute("ROLLBACK;");
        } catch (const DatabaseError&) {
            // The connection already ended the transaction on its own (e.g. after a full disk).
        }
    }
}

void DatabaseTransaction::Commit() {
    db_.Execute("COMMIT;");
    done_ = true;
}

}  // namespace Quarn::Tools
