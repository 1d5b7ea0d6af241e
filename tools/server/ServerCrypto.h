// ServerCrypto: the few OpenSSL primitives the server needs (HMAC, secure random, safe compare).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Quarn::Tools {

/// Stateless helpers over OpenSSL 3: the request signature's HMAC-SHA256, bytes from the secure
/// random source for transfer codes, and a comparison whose time does not depend on where two
/// secrets first differ. Each call builds and frees its own context, so any thread may call them.
class ServerCrypto {
public:
    /// HMAC-SHA256 of message under key (both taken as raw bytes), as 64 lower-case hex digits.
    static std::string HmacSha256Hex(std::string_view key, std::string_view message);
    /// count bytes from the secure random source; throws std::runtime_error when it fails.
    static std::string RandomBytes(std::size_t count);
    /// Whether a and b are equal, in time that depends only on their lengths.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace Quarn::Tools
