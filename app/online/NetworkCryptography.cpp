// NetworkCryptography: the text cipher of the stored save.
#include "app/online/NetworkCryptography.h"

#include <algorithm>

#include "app/online/OnlineSettings.h"
#include "engine/services/Crypto.h"
#include "engine/services/Hex.h"

namespace Quarn::Network {

namespace {

// The IV is a setting; a missing one must fail the call rather than write a save that the next
// start (with the right IV) could not read.
std::array<std::uint8_t, 16> ConfiguredIv() {
    const OnlineSettings& settings = OnlineSettings::Current();
    if (!settings.HasValidCipherIv()) {
        throw Engine::CryptoError(
            "NetworkCryptography: the save cipher IV is not set (setting cipher_iv, 16 lower-case "
            "letters)");
    }
    std::array<std::uint8_t, 16> iv{};
    // The copy has no bound of its own: it relies on the check above having settled the length at
    // 16, which fills the array exactly.
    std::copy(settings.cipherIv.begin(), settings.cipherIv.end(), iv.begin());
    return iv;
}

}  // namespace

// The key is the MD5 digest of the user id followed directly by the timestamp: "42" and "1700"
// hash as "421700". Decryption needs the same two texts in the same order, so a save can be read
// only with the id and timestamp it was written with.
NetworkCryptography::Key NetworkCryptography::GenerateAesKey(std::string_view userID,
                                                             std::string_view timestamp) {
    std::string material;
    material.reserve(userID.size() + timestamp.size());
    material.append(userID);
    material.append(timestamp);
    const Engine::Crypto::Bytes digest = Engine::Crypto::Md5(Engine::Crypto::BytesOf(material));
    Key key{};
    // An MD5 digest has 16 bytes, just what an AES-128 key takes.
    std::copy_n(digest.begin(), key.size(), key.begin());
    return key;
}

std::string NetworkCryptography::EncryptAes(std::string_view plainText, std::string_view userID,
                                            std::string_view timestamp) {
    return EncryptAes(plainText, GenerateAesKey(userID, timestamp));
}

std::string NetworkCryptography::EncryptAes(std::string_view plainText, const Key& key) {
    const auto iv = ConfiguredIv();
    const Engine::Crypto::Bytes cipher =
        Engine::Crypto::Aes128CbcEncrypt(Engine::Crypto::BytesOf(plainText), key, iv);
    // Hex doubles the length: one 16-byte cipher block becomes 32 characters.
    return Engine::Hex::Encode(cipher, Engine::Hex::Case::Upper);
}

std::string NetworkCryptography::DecryptAes(std::string_view cipherText, std::string_view userID,
                                            std::string_view timestamp) {
    return DecryptAes(cipherText, GenerateAesKey(userID, timestamp));
}

std::string NetworkCryptography::DecryptAes(std::string_view cipherText, const Key& key) {
    // Fetched before the text is decoded, so a missing IV setting is reported even when the cipher
    // text is malformed as well.
    const auto iv = ConfiguredIv();
    const auto bytes = Engine::Hex::Decode(cipherText);
    if (!bytes) {
        throw Engine::CryptoError(
            "NetworkCryptography: the cipher text is not hexadecimal (odd length or a non-digit)");
    }
    const Engine::Crypto::Bytes plain = Engine::Crypto::Aes128CbcDecrypt(*bytes, key, iv);
    std::string text = Engine::Crypto::TextOf(plain);
    // Drops one leading UTF-8 byte order mark, so the bytes EF BB BF 7B come back as "{"; a parser
    // may reject the mark. EncryptAes adds none itself.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

}  // namespace Quarn::Network
