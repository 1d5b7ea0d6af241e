// ChatRelayStore: the operator messages the game posts to the chat relay.
#include "tools/server/ChatRelayStore.h"

#include <algorithm>

#include "tools/server/Database.h"

namespace Quarn::Tools {

// Appends relayed messages to a database table and reads them back by channel and id. The ids grow
// with each insert, so a reader can pass the last id it saw to List and get only newer messages.
// Add stores the channel as given; checking it with IsChannel is left to the caller.
ChatRelayStore::ChatRelayStore(Database& db) : db_(db) {}

bool ChatRelayStore::IsChannel(std::string_view channel) {
    return std::find(kChannels.begin(), kChannels.end(), channel) != kChannels.end();
}

std::int64_t ChatRelayStore::Add(const std::string& playerId, const std::string& channel,
                                 const std::string& message, std::int64_t nowMillis) {
    auto lock = db_.Lock();
    db_.Prepare(
           "INSERT INTO chat_messages (player_id, channel, message, received_ms) "
           "VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, playerId)
        .Bind(2, channel)
        .Bind(3, message)
        .Bind(4, nowMillis)
        .Run();
    // The rowid belongs to the connection, so the lock must still be held, or another thread's
    // insert could supply the id.
    auto id = db_.Prepare("SELECT last_insert_rowid()");
    id.Step();
    return id.ColumnInt(0);
}

std::vector<ChatMessage> ChatRelayStore::List(const std::string& channel, std::int64_t afterId) {
    auto lock = db_.Lock();
    // afterId itself is excluded: with ids 1, 2 and 3, afterId 2 returns only 3.
    auto stmt = db_.Prepare(
        "SELECT id, player_id, channel, message, received_ms FROM chat_messages "
        "WHERE (?1 = '' OR channel = ?1) AND id > ?2 ORDER BY id");
    stmt.Bind(1, channel).Bind(2, afterId);
    std::vector<ChatMessage> messages;
    while (stmt.Step()) {
        messages.push_back({stmt.ColumnInt(0), stmt.ColumnText(1), stmt.ColumnText(2),
                            stmt.ColumnText(3), stmt.ColumnInt(4)});
    }
    return messages;
}

}  // namespace Quarn::Tools
