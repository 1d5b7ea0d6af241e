// TransferStore: save backups, the one-time transfer codes they issue, and their redeeming.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quarn::Tools {

class Database;

/// What a backup gives back: status "SUCCESS" with a code and its expiry, or
/// "TOO_MANY_TRANSFERS" with a message and no code.
struct BackupResult {
    std::string status;
    std::string message;
    std::string transferCode;
    std::int64_t expiresMillis = 0;
};

/// What a redeem gives back: status "SUCCESS" with the account's id and plain save text, or one
/// of "INVALID_CODE", "CODE_EXPIRED", "CODE_ALREADY_USED" with empty texts.
struct RedeemResult {
    std::string status;
    std::string userGuid;
    std::string saveData;
};

/// Keeps each backup as a transfer code that holds a snapshot of the save. A code is good for
/// one redeem within its lifetime; a new backup of the same account retires the account's older
/// codes, so at most one is live. A user may ask for a limited number of codes per window.
class TransferStore {
public:
    /// Limits of the store: a code's lifetime, and how many codes one user gets per window.
    struct Limits {
        std::int64_t codeLifetimeMillis = 300'000;
        int codesPerWindow = 5;
        std::int64_t windowMillis = 3'600'000;
    };

    TransferStore(Database& db, Limits limits);

    /// Stores the save and issues a new code, unless the user is over the window's limit.
    BackupResult Backup(const std::string& userGuid, const std::string& deviceCode,
                        const std::string& saveData, std::int64_t nowMillis);
    /// Redeems a code (blanks around it and letter case do not matter) for a new device.
    RedeemResult Redeem(const std::string& transferCode, const std::string& newDeviceCode,
                        std::int64_t nowMillis);

    /// The alphabet of codes: capitals and digits without the look-alikes 0, O, 1 and I.
    static constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    /// Length of a code: 32^8 = 2^40 codes, against a five-minute lifetime.
    static constexpr std::size_t kCodeLength = 8;

private:
    static std::string NewCode();
    static std::string NormalizeCode(const std::string& code);

    Database& db_;
    Limits limits_;
};

}  // namespace Quarn::Tools
