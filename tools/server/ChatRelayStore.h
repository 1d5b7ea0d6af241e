// ChatRelayStore: the operator messages the game posts to the chat relay.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Tools {

class Database;

/// One relayed message as it was received.
struct ChatMessage {
    std::int64_t id = 0;
    std::string playerId;
    std::string channel;
    std::string message;
    std::int64_t receivedMillis = 0;
};

/// Stores every accepted chat-relay post, in arrival order, in place of passing it on to the
/// operators' chat: the operators (and tests) read them back through the admin interface.
class ChatRelayStore {
public:
    /// The channels the game posts to; anything else is refused.
    static constexpr std::array<std::string_view, 4> kChannels = {"transfer", "report", "dev",
                                                                  "error"};

    explicit ChatRelayStore(Database& db);

    /// Whether channel is one of kChannels.
    static bool IsChannel(std::string_view channel);
    /// Stores a message; returns its id.
    std::int64_t Add(const std::string& playerId, const std::string& channel,
                     const std::string& message, std::int64_t nowMillis);
    /// The stored messages of one channel (all channels when empty), oldest first, after afterId.
    std::vector<ChatMessage> List(const std::string& channel, std::int64_t afterId = 0);

private:
    Database& db_;
};

}  // namespace Quarn::Tools
