// Leaderboard: the story and tower boards, each player's best, and the display names.
#include "tools/server/Leaderboard.h"

#include "tools/server/Database.h"
#include "tools/server/DatabaseTransaction.h"

namespace Quarn::Tools {

// Keeps a reference, so db must outlive the board. topCount limits the listed rows only, not the
// rank worked out for the caller.
Leaderboard::Leaderboard(Database& db, int topCount) : db_(db), topCount_(topCount) {}

// Writes the name and the score in one transaction under the database lock, then asks the database
// whether the score row changed. The name is replaced even when the score is no improvement.
bool Leaderboard::UploadStory(const std::string& playerId, const std::string& name, int chapter,
                              int stage, std::int64_t nowMillis) {
    auto lock = db_.Lock();
    DatabaseTransaction transaction(db_);
    SetName(playerId, name, nowMillis);
    // The first upload inserts a row; later ones replace it only when strictly better. With 3-5
    // stored, 3-7 and 4-0 replace it, while 2-9 and another 3-5 do not. Leaving an equal result
    // alone keeps the old achieved_ms, and with it the player's earlier place among ties.
    auto best = db_.Prepare(
        "INSERT INTO story_scores (player_id, chapter, stage, achieved_ms) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (player_id) DO UPDATE SET chapter = excluded.chapter, stage = excluded.stage, "
        "achieved_ms = excluded.achieved_ms "
        "WHERE excluded.chapter > story_scores.chapter OR (excluded.chapter = story_scores.chapter "
        "AND excluded.stage > story_scores.stage)");
    best.Bind(1, playerId)
        .Bind(2, std::int64_t{chapter})
        .Bind(3, std::int64_t{stage})
        .Bind(4, nowMillis);
    best.Run();
    // changes() reports on the latest completed write of the connection, so this must follow the
    // score statement directly. Running SetName in between would make it report the name row
    // instead. A conflict whose WHERE clause fails counts as 0.
    auto changes = db_.Prepare("SELECT changes()");
    changes.Step();
    const bool improved = changes.ColumnInt(0) > 0;
    transaction.Commit();
    return improved;
}

// Works like UploadStory with a single number: with floor 12 stored, 13 replaces it, and 12 or 11
// leaves both the floor and its time as they were.
bool Leaderboard::UploadTower(const std::string& playerId, const std::string& name, int floor,
                              std::int64_t nowMillis) {
    auto lock = db_.Lock();
    DatabaseTransaction transaction(db_);
    SetName(playerId, name, nowMillis);
    db_.Prepare(
           "INSERT INTO tower_scores (player_id, floor, achieved_ms) VALUES (?1, ?2, ?3) "
           "ON CONFLICT (player_id) DO UPDATE SET floor = excluded.floor, "
           "achieved_ms = excluded.achieved_ms WHERE excluded.floor > tower_scores.floor")
        .Bind(1, playerId)
        .Bind(2, std::int64_t{floor})
        .Bind(3, nowMillis)
        .Run();
    // Reads the count for the score statement above; SetName has to stay before that statement for
    // the same reason as in UploadStory.
    auto changes = db_.Prepare("SELECT changes()");
    changes.Step();
    const bool improved = changes.ColumnInt(0) > 0;
    transaction.Commit();
    return improved;
}

// A single statement needs no explicit transaction. A player without scores gets a names row too,
// but appears on no board until an upload, because the boards start from the score tables.
void Leaderboard::Rename(const std::string& playerId, const std::string& name,
                         std::int64_t nowMillis) {
    auto lock = db_.Lock();
    SetName(playerId, name, nowMillis);
}

// Holds the lock across both queries, so that no writer using it can come between the list and the
// caller's place.
Board<StoryRow> Leaderboard::Story(const std::string& selfId) {
    auto lock = db_.Lock();
    Board<StoryRow> board;
    // The LEFT JOIN keeps a score that has no names row and shows it with an empty name. The
    // player id as last sort key makes the order definite even for equal scores reached in the
    // same millisecond.
    auto top = db_.Prepare(
        "SELECT s.player_id, COALESCE(p.name, ''), s.chapter, s.stage FROM story_scores s "
        "LEFT JOIN players p ON p.player_id = s.player_id "
        "ORDER BY s.chapter DESC, s.stage DESC, s.achieved_ms, s.player_id LIMIT ?1");
    top.Bind(1, std::int64_t{topCount_});
    while (top.Step()) {
        board.rows.push_back({top.ColumnText(0), top.ColumnText(1),
                              static_cast<int>(top.ColumnInt(2)),
                              static_cast<int>(top.ColumnInt(3))});
    }
    // Counts the rows that come before the caller's, so the comparison must mirror the ORDER BY
    // above. For a 3-5 with 4-0, 3-7 and an earlier 3-5 on the board the count is 3 and the rank
    // 4. The rank can exceed topCount_.
    auto self = db_.Prepare(
        "SELECT s.chapter, s.stage, (SELECT COUNT(*) FROM story_scores o WHERE o.chapter > "
        "s.chapter "
        "OR (o.chapter = s.chapter AND (o.stage > s.stage OR (o.stage = s.stage AND "
        "(o.achieved_ms < s.achieved_ms OR (o.achieved_ms = s.achieved_ms AND "
        "o.player_id < s.player_id)))))) FROM story_scores s WHERE s.player_id = ?1");
    self.Bind(1, selfId);
    // No row for selfId leaves the zeros that SelfRank starts with, so rank 0 means unranked.
    if (self.Step()) {
        board.self.chapter = static_cast<int>(self.ColumnInt(0));
        board.self.stage = static_cast<int>(self.ColumnInt(1));
        board.self.rank = static_cast<int>(self.ColumnInt(2)) + 1;
    }
    return board;
}

Board<TowerRow> Leaderboard::Tower(const std::string& selfId) {
    auto lock = db_.Lock();
    Board<TowerRow> board;
    auto top = db_.Prepare(
        "SELECT t.player_id, COALESCE(p.name, ''), t.floor FROM tower_scores t "
        "LEFT JOIN players p ON p.player_id = t.player_id "
        "ORDER BY t.floor DESC, t.achieved_ms, t.player_id LIMIT ?1");
    top.Bind(1, std::int64_t{topCount_});
    while (top.Step()) {
        board.rows.push_back(
            {top.ColumnText(0), top.ColumnText(1), static_cast<int>(top.ColumnInt(2))});
    }
    // The same counting as in Story, with floor, then time, then player id; a change to the sort
    // order above has to be made here as well.
    auto self = db_.Prepare(
        "SELECT t.floor, (SELECT COUNT(*) FROM tower_scores o WHERE o.floor > t.floor OR "
        "(o.floor = t.floor AND (o.achieved_ms < t.achieved_ms OR (o.achieved_ms = t.achieved_ms "
        "AND o.player_id < t.player_id)))) FROM tower_scores t WHERE t.player_id = ?1");
    self.Bind(1, selfId);
    if (self.Step()) {
        board.self.floor = static_cast<int>(self.ColumnInt(0));
        board.self.rank = static_cast<int>(self.ColumnInt(1)) + 1;
    }
    return board;
}

// Does not lock: each caller already holds the database lock. The last name written wins, and
// since both boards join this table, one call changes the name on both.
void Leaderboard::SetName(const std::string& playerId, const std::string& name,
                          std::int64_t nowMillis) {
    db_.Prepare(
           "INSERT INTO players (player_id, name, updated_ms) VALUES (?1, ?2, ?3) "
           "ON CONFLICT (player_id) DO UPDATE SET name = excluded.name, "
           "updated_ms = excluded.updated_ms")
        .Bind(1, playerId)
        .Bind(2, name)
        .Bind(3, nowMillis)
        .Run();
}

}  // namespace Quarn::Tools
