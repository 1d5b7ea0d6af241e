// SignatureVerifier: checks the timestamp, nonce and HMAC-SHA256 signature of signed requests.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace Quarn::Tools {

/// The outcome of checking one signed request.
enum class SignatureCheck {
    Ok,
    Malformed,  ///< timestamp or nonce is not a decimal number of the expected form
    Stale,      ///< timestamp is further from the server's clock than the window allows
    Replayed,   ///< the same (player, timestamp, nonce) was accepted before within the window
    BadSignature,
};

/// Verifies the signature that the game puts in the body of its leaderboard, rename and
/// chat-relay posts: sign = lower-case hex of HMAC-SHA256(secret, playerId "|" timestamp "|"
/// nonce). Since the signature covers only those three texts, a captured request could be sent
/// again; the verifier therefore also refuses timestamps outside a window around the server's
/// clock and remembers accepted triples for that window. Safe to call from any thread.
class SignatureVerifier {
public:
    /// secret: the shared signing secret; windowSeconds: allowed clock distance (0 = no limit,
    /// and then no replay memory either).
    SignatureVerifier(std::string secret, std::int64_t windowSeconds);

    /// The sign text for the three inputs, as the game computes it.
    std::string Sign(std::string_view playerId, std::string_view timestamp,
                     std::string_view nonce) const;
    /// Checks one request at the server time nowSeconds; an Ok result is remembered.
    SignatureCheck Verify(const std::string& playerId, const std::string& timestamp,
                          const std::string& nonce, const std::string& sign,
                          std::int64_t nowSeconds);
    /// A short English reason for a failed check, safe to send back and to log.
    static const char* Describe(SignatureCheck check);

private:
    void Forget(std::int64_t nowSeconds);

    std::string secret_;
    std::int64_t windowSeconds_;
    std::mutex mutex_;
    std::set<std::tuple<std::string, std::int64_t, std::string>> seen_;
    std::multimap<std::int64_t, std::tuple<std::string, std::int64_t, std::string>> byTime_;
};

}  // namespace Quarn::Tools
