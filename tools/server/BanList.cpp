// BanList: the user ids and device codes that the ban check refuses.
#include "tools/server/BanList.h"

#include "tools/server/Database.h"

namespace Quarn::Tools {

// Keeps bans as rows keyed by kind and value, so a pair has at most one row. Each operation holds
// the database lock until it returns, because the HTTP workers share one connection. Nothing is
// cached here, so a change counts from the next Check.
BanList::BanList(Database& db) : db_(db) {}

void BanList::Add(const std::string& kind, const std::string& value, const std::string& reason,
                  std::int64_t nowMillis) {
    auto lock = db_.Lock();
    // A repeated ban replaces only the reason; created_ms stays, so the entry keeps its place in
    // the order of List and Check.
    db_.Prepare(
           "INSERT INTO bans (kind, value, reason, created_ms) VALUES (?1, ?2, ?3, ?4) "
           "ON CONFLICT (kind, value) DO UPDATE SET reason = excluded.reason")
        .Bind(1, kind)
        .Bind(2, value)
        .Bind(3, reason)
        .Bind(4, nowMillis)
        .Run();
}

bool BanList::Remove(const std::string& kind, const std::string& value) {
    auto lock = db_.Lock();
    db_.Prepare("DELETE FROM bans WHERE kind = ?1 AND value = ?2")
        .Bind(1, kind)
        .Bind(2, value)
        .Run();
    // changes() counts the rows of the connection's latest write, so it must run under the same
    // lock as the DELETE.
    auto changes = db_.Prepare("SELECT changes()");
    changes.Step();
    return changes.ColumnInt(0) > 0;
}

std::optional<std::string> BanList::Check(const std::string& userGuid,
                                          const std::string& deviceCode) {
    auto lock = db_.Lock();
    // If user and device are both banned, the older row decides: created_ms 100 wins over 200.
    auto stmt = db_.Prepare(
        "SELECT reason FROM bans WHERE (kind = 'user' AND value = ?1 AND ?1 <> '') "
        "OR (kind = 'device' AND value = ?2 AND ?2 <> '') ORDER BY created_ms LIMIT 1");
    stmt.Bind(1, userGuid).Bind(2, deviceCode);
    if (stmt.Step()) {
        return stmt.ColumnText(0);
    }
    return std::nullopt;
}

std::vector<BanEntry> BanList::List() {
    auto lock = db_.Lock();
    auto stmt =
        db_.Prepare("SELECT kind, value, reason FROM bans ORDER BY created_ms, kind, value");
    std::vector<BanEntry> entries;
    while (stmt.Step()) {
        entries.push_back({stmt.ColumnText(0), stmt.ColumnText(1), stmt.ColumnText(2)});
    }
    return entries;
}

}  // namespace Quarn::Tools
