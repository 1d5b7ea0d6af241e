// Crypto: the few primitives the game's cipher, signatures and identifiers need, on OpenSSL 3.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Raised by Crypto when an operation cannot complete (bad key size, bad padding, a failing
/// OpenSSL call). The message says which operation failed and why.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Stateless cryptographic primitives over OpenSSL 3's EVP interface: AES-128-CBC with PKCS7
/// padding, MD5, SHA-256, HMAC-SHA256 and bytes from the OS secure random source. Every call builds
/// and frees its own OpenSSL context, so calls are independent and safe from any thread. Failures
/// throw CryptoError; nothing is logged here, since callers decide what a failure means.
class Crypto {
public:
    using Bytes = std::vector<std::uint8_t>;

    /// Encrypts with AES-128 in CBC mode, PKCS7 padding; key and iv must be 16 bytes each.
    static Bytes Aes128CbcEncrypt(std::span<const std::uint8_t> plain,
                                  std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> iv);
    /// Decrypts AES-128-CBC and removes PKCS7 padding; throws on a bad length or padding.
    static Bytes Aes128CbcDecrypt(std::span<const std::uint8_t> cipher,
                                  std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> iv);
    /// The 16-byte MD5 digest (kept for the save cipher's key derivation, not for security).
    static Bytes Md5(std::span<const std::uint8_t> data);
    /// The 32-byte SHA-256 digest.
    static Bytes Sha256(std::span<const std::uint8_t> data);
    /// The 32-byte HMAC-SHA256 of data under key.
    static Bytes HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);
    /// count bytes from the OS cryptographically secure source.
    static Bytes RandomBytes(std::size_t count);

    /// The bytes of a text, unchanged (UTF-8 stays UTF-8), as the primitives above take them.
    static std::span<const std::uint8_t> BytesOf(std::string_view text);
    /// The bytes as text (no validation; the caller knows they are UTF-8).
    static std::string TextOf(std::span<const std::uint8_t> bytes);
};

}  // namespace Engine
