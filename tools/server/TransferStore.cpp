// TransferStore: save backups, the one-time transfer codes they issue, and their redeeming.
#include "tools/server/TransferStore.h"

#include <cctype>

#include "tools/server/Database.h"
#include "tools/server/DatabaseTransaction.h"
#include "tools/server/ServerCrypto.h"

namespace Quarn::Tools {

// Stores save snapshots under random codes and hands each one out at most once. Backup applies the
// rate limit, ends the account's older codes and inserts a row with a fresh code; Redeem finds
// that row, returns its snapshot and marks it used. Both hold the database lock throughout and
// group their changes in a transaction. Times are in milliseconds and supplied by the caller.
TransferStore::TransferStore(Database& db, Limits limits) : db_(db), limits_(limits) {}

BackupResult TransferStore::Backup(const std::string& userGuid, const std::string& deviceCode,
                                   const std::string& saveData, std::int64_t nowMillis) {
    // Held to the end, so that the count, the search for a free code and the insertion are not
    // interleaved with another caller that takes this lock.
    auto lock = db_.Lock();
    {
        // Redeemed and expired rows count too, so using a code does not free a place. The
        // enclosing block finalises this query before the transaction starts.
        auto recent = db_.Prepare(
            "SELECT COUNT(*) FROM transfer_codes WHERE user_guid = ?1 AND created_ms > ?2");
        recent.Bind(1, userGuid).Bind(2, nowMillis - limits_.windowMillis);
        // COUNT(*) without grouping yields exactly one row, so the result of Step needs no test.
        recent.Step();
        // With codesPerWindow at 5, five recent rows refuse the sixth request, and nothing is
        // changed.
        if (recent.ColumnInt(0) >= limits_.codesPerWindow) {
            return {"TOO_MANY_TRANSFERS", "Too many transfer requests. Please try again later.", "",
                    0};
        }
    }
    DatabaseTransaction transaction(db_);
    // Older live codes of this account end now: only the newest snapshot may move.
    db_.Prepare(
           "UPDATE transfer_codes SET expires_ms = ?2 "
           "WHERE user_guid = ?1 AND redeemed_ms IS NULL AND expires_ms > ?2")
        .Bind(1, userGuid)
        .Bind(2, nowMillis)
        .Run();
    // Drop what can never be redeemed again, but keep the rows the rate limit still counts.
    db_.Prepare("DELETE FROM transfer_codes WHERE user_guid = ?1 AND created_ms <= ?2")
        .Bind(1, userGuid)
        .Bind(2, nowMillis - limits_.windowMillis)
        .Run();
    std::string code;
    // Draws again on a clash with any stored code, even a used or expired one, since Redeem looks
    // rows up by code alone.
    for (;;) {
        code = NewCode();
        auto exists = db_.Prepare("SELECT 1 FROM transfer_codes WHERE code = ?1");
        exists.Bind(1, code);
        if (!exists.Step()) {
            break;
        }
    }
    const std::int64_t expires = nowMillis + limits_.codeLifetimeMillis;
    db_.Prepare(
           "INSERT INTO transfer_codes (code, user_guid, device_code, save_data, created_ms, "
           "expires_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(1, code)
        .Bind(2, userGuid)
        .Bind(3, deviceCode)
        .Bind(4, saveData)
        .Bind(5, nowMillis)
        .Bind(6, expires)
        .Run();
    // Commits last, so that ending the old codes, the purge and the new row take effect together.
    transaction.Commit();
    return {"SUCCESS", "", code, expires};
}

RedeemResult TransferStore::Redeem(const std::string& transferCode,
                                   const std::string& newDeviceCode, std::int64_t nowMillis) {
    const std::string code = NormalizeCode(transferCode);
    auto lock = db_.Lock();
    DatabaseTransaction transaction(db_);
    auto find = db_.Prepare(
        "SELECT user_guid, save_data, expires_ms, redeemed_ms FROM transfer_codes WHERE code = ?1");
    find.Bind(1, code);
    // Step must succeed before any column is read. A purged code has no row left and so is
    // answered like one that never existed.
    if (code.empty() || !find.Step()) {
        return {"INVALID_CODE", "", ""};
    }
    // Tested before expiry, so a used code is reported as used even after its lifetime has ended.
    if (!find.ColumnIsNull(3)) {
        return {"CODE_ALREADY_USED", "", ""};
    }
    // The expiry instant itself is too late: a code made at 1000 with a lifetime of 300000 works
    // at 300999 but not at 301000. This also makes a code that Backup ends unusable from that same
    // millisecond.
    if (nowMillis >= find.ColumnInt(2)) {
        return {"CODE_EXPIRED", "", ""};
    }
    // The account and snapshot are copied out while the row is current, before the update marks it
    // as redeemed.
    RedeemResult result{"SUCCESS", find.ColumnText(0), find.ColumnText(1)};
    db_.Prepare("UPDATE transfer_codes SET redeemed_ms = ?2, redeemed_device = ?3 WHERE code = ?1")
        .Bind(1, code)
        .Bind(2, nowMillis)
        .Bind(3, newDeviceCode)
        .Run();
    transaction.Commit();
    return result;
}

std::string TransferStore::NewCode() {
    // 32 symbols divide 256 evenly, so taking each byte modulo 32 keeps the draw uniform.
    static_assert(kCodeAlphabet.size() == 32);
    // Each random byte yields one symbol, so kCodeLength bytes give a code of that length; a byte
    // of 200 picks symbol 200 % 32 = 8.
    const std::string bytes = ServerCrypto::RandomBytes(kCodeLength);
    std::string code;
    for (const char byte : bytes) {
        code.push_back(kCodeAlphabet[static_cast<unsigned char>(byte) % kCodeAlphabet.size()]);
    }
    return code;
}

// Drops whitespace anywhere in the text, not just at the ends, and upper-cases the rest: "ab 2c"
// becomes "AB2C". Input of nothing but whitespace becomes empty, which Redeem refuses.
std::string TransferStore::NormalizeCode(const std::string& code) {
    std::string out;
    for (const char c : code) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

}  // namespace Quarn::Tools
