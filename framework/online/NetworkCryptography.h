// NetworkCryptography: the text cipher of the stored save.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "framework/keeper/SaveKeeperServices.h"

namespace Quarn::Network {

/// Turns the plain save text into the text kept in the preferences store and back: AES-128 in
/// CBC mode with PKCS7 padding under a key derived from the user id and the save time, with one
/// fixed IV, written as upper-case hexadecimal. The IV is a deployment setting (OnlineSettings),
/// not a constant of the program; it must never change between releases, or older saves become
/// unreadable. Every call is independent; failures (a bad hex text, a wrong key, a missing IV)
/// throw Engine::CryptoError and are left to the caller, which decides what they mean.
class NetworkCryptography {
public:
    using Key = std::array<std::uint8_t, 16>;

    /// The MD5 digest of the UTF-8 bytes of userID followed directly by timestamp.
    static Key GenerateAesKey(std::string_view userID, std::string_view timestamp);
    /// Encrypts under the key of (userID, timestamp); upper-case hex, a multiple of 32 digits.
    static std::string EncryptAes(std::string_view plainText, std::string_view userID,
                                  std::string_view timestamp);
    /// Encrypts under the given key with the configured IV.
    static std::string EncryptAes(std::string_view plainText, const Key& key);
    /// Decrypts a hex text (either case) under the key of (userID, timestamp).
    static std::string DecryptAes(std::string_view cipherText, std::string_view userID,
                                  std::string_view timestamp);
    /// Decrypts a hex text under the given key; a leading UTF-8 byte-order mark is dropped.
    static std::string DecryptAes(std::string_view cipherText, const Key& key);
    /// The same forms with an IV given by the caller instead of the configured one.
    static std::string EncryptAes(std::string_view plainText, const Key& key, std::string_view iv);
    static std::string DecryptAes(std::string_view cipherText, const Key& key, std::string_view iv);
};

/// The save keeper's cipher: NetworkCryptography under the IV it was made with, so that the
/// keeper needs no process-wide settings. An IV that is not 16 lower-case letters fails every
/// call (as a missing setting does) rather than write a save the next start could not read.
class SaveTextCipher final : public Common::SaveCipher {
public:
    explicit SaveTextCipher(std::string iv) : iv_(std::move(iv)) {}
    /// The cipher under the IV of the installed online settings.
    static std::shared_ptr<const SaveTextCipher> FromSettings();

    std::string Encrypt(std::string_view plainText, std::string_view userID,
                        std::string_view timestamp) const override;
    std::string Decrypt(std::string_view cipherText, std::string_view userID,
                        std::string_view timestamp) const override;

private:
    std::string iv_;
};

}  // namespace Quarn::Network
