// RequestSigner: the signature that proves a game-server request comes from the app.
#include "framework/online/RequestSigner.h"

#include "engine/core/Hex.h"
#include "engine/services/Crypto.h"

namespace Quarn::Network {

// Joins the request's three fields into one text and turns it into a keyed digest in hex. Sign
// gets its input from Message, so the signed text is defined in one place; "p1", "100" and "ab"
// give "p1|100|ab".
std::string RequestSigner::Message(std::string_view playerId, std::string_view timestamp,
                                   std::string_view nonce) {
    std::string message;
    // The 2 covers both separators, so the appends need no second allocation.
    message.reserve(playerId.size() + timestamp.size() + nonce.size() + 2);
    message.append(playerId).append("|").append(timestamp).append("|").append(nonce);
    return message;
}

std::string RequestSigner::Sign(std::string_view secret, std::string_view playerId,
                                std::string_view timestamp, std::string_view nonce) {
    const std::string message = Message(playerId, timestamp, nonce);
    const auto digest = Engine::Crypto::HmacSha256(Engine::Crypto::BytesOf(secret),
                                                   Engine::Crypto::BytesOf(message));
    return Engine::Hex::Encode(digest, Engine::Hex::Case::Lower);
}

}  // namespace Quarn::Network
