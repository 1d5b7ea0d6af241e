// NetworkCryptography: the text cipher of the stored save.
#include "framework/online/NetworkCryptography.h"

#include <algorithm>

#include "engine/core/Hex.h"
#include "engine/services/Crypto.h"
#include "framework/online/OnlineSettings.h"

namespace Quarn::Network {

namespace {

// The IV is a setting; a missing one must fail the call rather than write a save that the next
// start (with the right IV) could not read.
std::array<std::uint8_t, 16> IvBytes(std::string_view text) {
    // Filling a temporary settings object lets the text go through the same validity rule as the
    // configured IV, so the rule is kept in one place.
    OnlineSettings checked;
    checked.cipherIv = std::string(text);
    if (!checked.HasValidCipherIv()) {
        throw Engine::CryptoError(
            "NetworkCryptography: the save cipher IV is not set (setting cipher_iv, 16 lower-case "
            "letters)");
    }
    std::array<std::uint8_t, 16> iv{};
    // This copy has no bound of its own; the length check above is what keeps it inside the 16
    // bytes of iv.
    std::copy(text.begin(), text.end(), iv.begin());
    return iv;
}

}  // namespace

NetworkCryptography::Key NetworkCryptography::GenerateAesKey(std::string_view userID,
                                                             std::string_view timestamp) {
    std::string material;
    material.reserve(userID.size() + timestamp.size());
    // Order and direct joining are part of the save format: "ab" with "12" digests "ab12". Both
    // parts must be the same strings at decryption, or another key results.
    material.append(userID);
    material.append(timestamp);
    const Engine::Crypto::Bytes digest = Engine::Crypto::Md5(Engine::Crypto::BytesOf(material));
    Key key{};
    std::copy_n(digest.begin(), key.size(), key.begin());
    return key;
}

std::string NetworkCryptography::EncryptAes(std::string_view plainText, std::string_view userID,
                                            std::string_view timestamp) {
    return EncryptAes(plainText, GenerateAesKey(userID, timestamp));
}

std::string NetworkCryptography::EncryptAes(std::string_view plainText, const Key& key) {
    // The settings are read at each call here, unlike in SaveTextCipher, which keeps its own IV.
    return EncryptAes(plainText, key, OnlineSettings::Current().cipherIv);
}

std::string NetworkCryptography::EncryptAes(std::string_view plainText, const Key& key,
                                            std::string_view ivText) {
    const auto iv = IvBytes(ivText);
    const Engine::Crypto::Bytes cipher =
        Engine::Crypto::Aes128CbcEncrypt(Engine::Crypto::BytesOf(plainText), key, iv);
    // PKCS7 adds 1 to 16 bytes, so an empty text gives 16 bytes or 32 digits, and a text of 16
    // bytes gives 32 bytes or 64 digits.
    return Engine::Hex::Encode(cipher, Engine::Hex::Case::Upper);
}

std::string NetworkCryptography::DecryptAes(std::string_view cipherText, std::string_view userID,
                                            std::string_view timestamp) {
    return DecryptAes(cipherText, GenerateAesKey(userID, timestamp));
}

std::string NetworkCryptography::DecryptAes(std::string_view cipherText, const Key& key) {
    return DecryptAes(cipherText, key, OnlineSettings::Current().cipherIv);
}

std::string NetworkCryptography::DecryptAes(std::string_view cipherText, const Key& key,
                                            std::string_view ivText) {
    // The IV is checked before the text, so a missing setting is reported as such even when the
    // text is bad too.
    const auto iv = IvBytes(ivText);
    const auto bytes = Engine::Hex::Decode(cipherText);
    if (!bytes) {
        throw Engine::CryptoError(
            "NetworkCryptography: the cipher text is not hexadecimal (odd length or a non-digit)");
    }
    const Engine::Crypto::Bytes plain = Engine::Crypto::Aes128CbcDecrypt(*bytes, key, iv);
    std::string text = Engine::Crypto::TextOf(plain);
    // Only one mark is dropped, and EncryptAes adds none, so a plain text that itself began with
    // the mark comes back three bytes shorter.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

std::shared_ptr<const SaveTextCipher> SaveTextCipher::FromSettings() {
    // The cipher owns a copy of the IV; settings installed later do not reach it.
    return std::make_shared<const SaveTextCipher>(OnlineSettings::Current().cipherIv);
}

std::string SaveTextCipher::Encrypt(std::string_view plainText, std::string_view userID,
                                    std::string_view timestamp) const {
    // The key is made here because the form taking user id and timestamp would use the
    // process-wide IV instead of iv_.
    return NetworkCryptography::EncryptAes(
        plainText, NetworkCryptography::GenerateAesKey(userID, timestamp), iv_);
}

std::string SaveTextCipher::Decrypt(std::string_view cipherText, std::string_view userID,
                                    std::string_view timestamp) const {
    return NetworkCryptography::DecryptAes(
        cipherText, NetworkCryptography::GenerateAesKey(userID, timestamp), iv_);
}

}  // namespace Quarn::Network
