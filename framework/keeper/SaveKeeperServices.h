// SaveKeeperServices: what the save keeper is given when it is made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Preferences;
}

namespace Quarn::Common {

/// Turns the plain save text into the stored text and back, under a key of (user id, write
/// time). Failures (a wrong key, a damaged text, a missing setting) throw; the keeper decides
/// what they mean.
class SaveCipher {
public:
    virtual ~SaveCipher() = default;
    virtual std::string Encrypt(std::string_view plainText, std::string_view userID,
                                std::string_view timestamp) const = 0;
    virtual std::string Decrypt(std::string_view cipherText, std::string_view userID,
                                std::string_view timestamp) const = 0;
};

/// The trusted clock a write is stamped with; a write waits for it to be valid.
class SaveClock {
public:
    virtual ~SaveClock() = default;
    virtual bool IsTimeValid() = 0;
    /// Unix seconds in a signed 32-bit integer.
    virtual std::int32_t GetCurrentTimestamp() = 0;
};

/// The network account a save is written for: its user id is half of the cipher key, and a
/// transferred save brings its own.
class SaveAccount {
public:
    virtual ~SaveAccount() = default;
    virtual std::string UserID() const = 0;
    virtual void SetNewID(const std::string& userID) = 0;
};

/// The services one keeper uses for its whole life. The preferences store is owned by the
/// app run and must outlive the keeper; the others are shared with whoever built them. A
/// missing one makes the operations that need it fail with a console error (reads and writes
/// refused), never touching what is stored.
struct SaveKeeperServices {
    Engine::Preferences* preferences = nullptr;
    std::shared_ptr<const SaveCipher> cipher;
    std::shared_ptr<SaveClock> clock;
    std::shared_ptr<SaveAccount> account;
};

}  // namespace Quarn::Common
