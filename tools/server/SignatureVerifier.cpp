// SignatureVerifier: checks the timestamp, nonce and HMAC-SHA256 signature of signed requests.
#include "tools/server/SignatureVerifier.h"

#include <charconv>
#include <optional>

#include "tools/server/ServerCrypto.h"

namespace Quarn::Tools {
namespace {

// The game writes a signed 32-bit Unix time and a six-digit nonce; both as plain decimals.
std::optional<std::int64_t> ParseDecimal(std::string_view text, bool allowSign) {
    // Eleven characters are the length of "-2147483648", so whatever passes fits in 64 bits and
    // the conversion below cannot overflow.
    if (text.empty() || text.size() > 11) {
        return std::nullopt;
    }
    std::size_t start = 0;
    if (allowSign && text[0] == '-') {
        start = 1;
    }
    if (start == text.size()) {
        return std::nullopt;
    }
    // from_chars accepts a leading minus by itself, so this loop is what refuses "-5" when
    // allowSign is false.
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

SignatureVerifier::SignatureVerifier(std::string secret, std::int64_t windowSeconds)
    : secret_(std::move(secret)), windowSeconds_(windowSeconds) {}

// The bars are part of the signed text: player "7", timestamp "100" and nonce "42" sign
// "7|100|42". The 2 in the reserved size counts those bars.
std::string SignatureVerifier::Sign(std::string_view playerId, std::string_view timestamp,
                                    std::string_view nonce) const {
    std::string message;
    message.reserve(playerId.size() + timestamp.size() + nonce.size() + 2);
    message.append(playerId).append("|").append(timestamp).append("|").append(nonce);
    return ServerCrypto::HmacSha256Hex(secret_, message);
}

SignatureCheck SignatureVerifier::Verify(const std::string& playerId, const std::string& timestamp,
                                         const std::string& nonce, const std::string& sign,
                                         std::int64_t nowSeconds) {
    const auto time = ParseDecimal(timestamp, true);
    const auto nonceValue = ParseDecimal(nonce, false);
    // The 32-bit range also keeps the later subtraction from the server time small.
    if (!time || !nonceValue || *time < INT32_MIN || *time > INT32_MAX) {
        return SignatureCheck::Malformed;
    }
    // The signature covers the received texts, not the parsed numbers, so nonces "007" and "7"
    // sign differently. Checking it before the replay memory means that a request with a wrong
    // signature leaves no entry there.
    if (!ServerCrypto::ConstantTimeEquals(Sign(playerId, timestamp, nonce), sign)) {
        return SignatureCheck::BadSignature;
    }
    if (windowSeconds_ <= 0) {
        return SignatureCheck::Ok;
    }
    // The window reaches both ways and includes its ends: at time 1000 with a window of 300,
    // timestamps 700 to 1300 pass and 699 is stale.
    const std::int64_t distance = *time > nowSeconds ? *time - nowSeconds : nowSeconds - *time;
    if (distance > windowSeconds_) {
        return SignatureCheck::Stale;
    }
    std::lock_guard lock(mutex_);
    // Purging before each insertion keeps the memory limited to timestamps still inside the
    // window.
    Forget(nowSeconds);
    auto key = std::make_tuple(playerId, *time, nonce);
    // insert copies the key and reports a duplicate in one step, which leaves the local key free
    // to be moved into byTime_.
    if (!seen_.insert(key).second) {
        return SignatureCheck::Replayed;
    }
    byTime_.emplace(*time, std::move(key));
    return SignatureCheck::Ok;
}

const char* SignatureVerifier::Describe(SignatureCheck check) {
    switch (check) {
        case SignatureCheck::Ok:
            return "ok";
        case SignatureCheck::Malformed:
            return "malformed timestamp or nonce";
        case SignatureCheck::Stale:
            return "stale timestamp";
        case SignatureCheck::Replayed:
            return "replayed request";
        case SignatureCheck::BadSignature:
            return "bad signature";
    }
    return "unknown";
}

// Requires mutex_ to be held. byTime_ is ordered by timestamp, so the loop can stop at the first
// entry that is recent enough.
void SignatureVerifier::Forget(std::int64_t nowSeconds) {
    // A triple older than the window would be refused as stale anyway, so it can be dropped.
    const std::int64_t oldest = nowSeconds - windowSeconds_;
    // The strict comparison matches Verify: a timestamp exactly windowSeconds_ old is still
    // accepted there, so its triple must stay remembered.
    while (!byTime_.empty() && byTime_.begin()->first < oldest) {
        // The set entry goes first because the lookup key lives inside the byTime_ entry erased
        // next.
        seen_.erase(byTime_.begin()->second);
        byTime_.erase(byTime_.begin());
    }
}

}  // namespace Quarn::Tools
