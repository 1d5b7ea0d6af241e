// RequestSigner: the signature that proves a game-server request comes from the app.
#pragma once

#include <string>
#include <string_view>

namespace Quarn::Network {

/// Signs leaderboard uploads, renames and chat-relay posts: the lower-case hex HMAC-SHA256,
/// keyed with the shared secret's UTF-8 bytes, of playerId "|" timestamp "|" nonce. The server
/// holds the same secret and recomputes it. Stateless; safe from any thread.
class RequestSigner {
public:
    /// The message text that is signed.
    static std::string Message(std::string_view playerId, std::string_view timestamp,
                               std::string_view nonce);
    /// The sign text: 64 lower-case hex digits.
    static std::string Sign(std::string_view secret, std::string_view playerId,
                            std::string_view timestamp, std::string_view nonce);
};

}  // namespace Quarn::Network
