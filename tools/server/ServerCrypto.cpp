// ServerCrypto: the few OpenSSL primitives the server needs (HMAC, secure random, safe compare).
#include "tools/server/ServerCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace Quarn::Tools {

// Wraps OpenSSL for keyed hashing, random bytes and comparison, keeping no state between calls.
// The digest is spelled as two hex digits per byte, high nibble first, so the byte 0x3A becomes
// "3a". Failures of hashing or of the random source are thrown, so a caller gets no partly filled
// result.
std::string ServerCrypto::HmacSha256Hex(std::string_view key, std::string_view message) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    const unsigned char* result = HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                                       reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), digest.data(), &length);
    if (result == nullptr || length != 32) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kDigits[digest[i] >> 4]);
        hex.push_back(kDigits[digest[i] & 0x0F]);
    }
    return hex;
}

std::string ServerCrypto::RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    // A count of zero skips the OpenSSL call and yields an empty string; otherwise count must fit
    // in an int.
    if (count > 0 &&
        RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the secure random source failed");
    }
    return bytes;
}

bool ServerCrypto::ConstantTimeEquals(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp takes a single length for both buffers, so unequal sizes must be ruled out
    // first.
    if (a.size() != b.size()) {
        return false;
    }
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace Quarn::Tools
