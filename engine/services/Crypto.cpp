// Crypto: the few primitives the game's cipher, signatures and identifiers need, on OpenSSL 3.
#include "engine/services/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace Engine {

namespace {

// Wraps OpenSSL so that callers pass byte spans and get back an owned vector, or a CryptoError
// when something fails. Both AES entry points share RunAes and both hashes share RunDigest, while
// HMAC takes its own path through the EVP_MAC interface. These small deleters let unique_ptr
// release the OpenSSL objects even when Fail throws halfway through. Cipher, digest and MAC output
// goes into a buffer with room to spare, which is then cut to the length OpenSSL reports.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct MacFree {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextFree {
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

// The OpenSSL error queue is per thread; drain it so a failure here never shows up as the cause
// of a later, unrelated failure, and keep the first reason for the message.
[[noreturn]] void Fail(const char* operation) {
    std::string message = std::string("Crypto: ") + operation + " failed";
    // ERR_get_error takes the oldest queued error, the one closest to the cause. A zero code means
    // OpenSSL queued no reason, and the message then names just the operation.
    if (const unsigned long code = ERR_get_error(); code != 0) {
        char reason[256];
        ERR_error_string_n(code, reason, sizeof(reason));
        message += ": ";
        message += reason;
    }
    ERR_clear_error();
    throw CryptoError(message);
}

// OpenSSL takes these lengths as int, so a larger size_t would be cut by the cast. The margin of
// 32 leaves room for the extra padding block: the largest accepted size is 2147483615, and adding
// 16 to it still fits in an int.
int CheckedLength(std::size_t size, const char* operation) {
    if (size > static_cast<std::size_t>(INT_MAX) - 32) {
        throw CryptoError(std::string("Crypto: ") + operation + " input is too large");
    }
    return static_cast<int>(size);
}

Crypto::Bytes RunAes(bool encrypt, std::span<const std::uint8_t> input,
                     std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    const char* operation = encrypt ? "AES-128-CBC encryption" : "AES-128-CBC decryption";
    if (key.size() != 16 || iv.size() != 16) {
        throw CryptoError(std::string("Crypto: ") + operation + " needs a 16-byte key and iv");
    }
    // Only decryption needs whole blocks. Encryption takes any length, and empty input is valid
    // there: padding turns it into one 16-byte block.
    if (!encrypt && (input.empty() || input.size() % 16 != 0)) {
        throw CryptoError(std::string("Crypto: ") + operation +
                          " needs whole 16-byte blocks, got " + std::to_string(input.size()) +
                          " bytes");
    }
    const int inputLength = CheckedLength(input.size(), operation);
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    if (!context) {
        Fail(operation);
    }
    // PKCS7 padding is the EVP default; asking for it keeps the intent visible.
    if (EVP_CipherInit_ex2(context.get(), EVP_aes_128_cbc(), key.data(), iv.data(), encrypt ? 1 : 0,
                           nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 1) != 1) {
        Fail(operation);
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough. For 20 plain bytes the buffer
    // holds 36: the update writes 16, the final call writes 16 more, and the result is cut to 32.
    // Decrypting those 32 bytes writes 16, then 4.
    Crypto::Bytes output(input.size() + 16);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), inputLength) != 1) {
        Fail(operation);
    }
    int finalWritten = 0;
    // The final call appends after the bytes already written. When decrypting, it also checks and
    // strips the padding, which is why a wrong key usually shows up here and not in the update.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        Fail(encrypt ? operation : "AES-128-CBC decryption (bad key or padding)");
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

Crypto::Bytes RunDigest(const EVP_MD* type, std::span<const std::uint8_t> data,
                        const char* operation) {
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex2(context.get(), type, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1) {
        Fail(operation);
    }
    // Sized for the longest digest OpenSSL supports, so one helper serves both hashes; the resize
    // below leaves 16 bytes for MD5 and 32 for SHA-256.
    Crypto::Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
        Fail(operation);
    }
    digest.resize(length);
    return digest;
}

}  // namespace

Crypto::Bytes Crypto::Aes128CbcEncrypt(std::span<const std::uint8_t> plain,
                                       std::span<const std::uint8_t> key,
                                       std::span<const std::uint8_t> iv) {
    return RunAes(true, plain, key, iv);
}

Crypto::Bytes Crypto::Aes128CbcDecrypt(std::span<const std::uint8_t> cipher,
                                       std::span<const std::uint8_t> key,
                                       std::span<const std::uint8_t> iv) {
    return RunAes(false, cipher, key, iv);
}

Crypto::Bytes Crypto::Md5(std::span<const std::uint8_t> data) {
    return RunDigest(EVP_md5(), data, "MD5");
}

Crypto::Bytes Crypto::Sha256(std::span<const std::uint8_t> data) {
    return RunDigest(EVP_sha256(), data, "SHA-256");
}

Crypto::Bytes Crypto::HmacSha256(std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t> data) {
    std::unique_ptr<EVP_MAC, MacFree> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (!mac) {
        Fail("HMAC-SHA256");
    }
    std::unique_ptr<EVP_MAC_CTX, MacContextFree> context(EVP_MAC_CTX_new(mac.get()));
    // A writable array because the parameter constructor takes a non-const char pointer. The
    // parameter stores that pointer, so the array must live until EVP_MAC_init has read it; the
    // length 0 tells OpenSSL to measure the string itself.
    char digestName[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string("digest", digestName, 0),
        OSSL_PARAM_construct_end(),
    };
    // An empty key is legal for HMAC, but OpenSSL wants a non-null pointer for it.
    static const std::uint8_t emptyKey[1] = {0};
    const std::uint8_t* keyData = key.empty() ? emptyKey : key.data();
    if (!context || EVP_MAC_init(context.get(), keyData, key.size(), params) != 1 ||
        EVP_MAC_update(context.get(), data.data(), data.size()) != 1) {
        Fail("HMAC-SHA256");
    }
    Bytes out(EVP_MAX_MD_SIZE);
    std::size_t length = 0;
    if (EVP_MAC_final(context.get(), out.data(), &length, out.size()) != 1) {
        Fail("HMAC-SHA256");
    }
    out.resize(length);
    return out;
}

Crypto::Bytes Crypto::RandomBytes(std::size_t count) {
    Bytes bytes(count);
    // A count of zero skips OpenSSL and returns an empty vector. RAND_bytes takes an int, hence
    // the length check.
    if (count > 0 && RAND_bytes(bytes.data(), CheckedLength(count, "random bytes")) != 1) {
        Fail("random bytes");
    }
    return bytes;
}

// Returns a view and copies nothing, so the text's storage must outlive the span; a span made from
// a temporary string dangles once that string is gone.
std::span<const std::uint8_t> Crypto::BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Builds the string from pointer and length, so zero bytes inside the data are kept and do not end
// the text.
std::string Crypto::TextOf(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace Engine
