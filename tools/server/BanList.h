// BanList: the user ids and device codes that the ban check refuses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quarn::Tools {

class Database;

/// One ban: a user id ("user") or a device code ("device") with the reason the game shows.
struct BanEntry {
    std::string kind;
    std::string value;
    std::string reason;
};

/// The ban list, kept in the database so it survives restarts. The game shows the reason through
/// its text key "Login_Banned_Reason_" + reason, so reasons are short key-like words ("Cheat").
class BanList {
public:
    static constexpr const char* kUser = "user";
    static constexpr const char* kDevice = "device";
    static constexpr const char* kDefaultReason = "Cheat";

    explicit BanList(Database& db);

    /// Bans (or re-bans with a new reason) a user id or device code; kind is kUser or kDevice.
    void Add(const std::string& kind, const std::string& value, const std::string& reason,
             std::int64_t nowMillis);
    /// Lifts a ban; true when there was one.
    bool Remove(const std::string& kind, const std::string& value);
    /// The reason of the first ban that matches the user id or the device code (empty texts
    /// match nothing), or nothing when neither is banned.
    std::optional<std::string> Check(const std::string& userGuid, const std::string& deviceCode);
    /// Every ban, oldest first.
    std::vector<BanEntry> List();

private:
    Database& db_;
};

}  // namespace Quarn::Tools
