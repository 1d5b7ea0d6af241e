// NetworkRecords: the JSON records exchanged with the game server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Network {

// Requests. Each writes its fields in the order listed, all present, compact UTF-8 JSON.

/// Body of "/api/save/backup".
struct SaveBackupPayload {
    std::string user_guid, save_data, device_code;
    std::string ToJson() const;
};

/// Body of "/api/save/redeem".
struct SaveRedeemPayload {
    std::string transfer_code, new_device_code;
    std::string ToJson() const;
};

/// Signed body of a story-chapter upload to "/api/leaderboard/upload".
struct UploadStoryPayload {
    std::string playerId, name, mode = "story";
    std::int32_t chapter = 0, stage = 0;
    std::string timestamp, nonce, sign;
    std::string ToJson() const;
};

/// Signed body of a tower upload to "/api/leaderboard/upload".
struct UploadTowerPayload {
    std::string playerId, name, mode = "tower";
    std::int32_t floor = 0;
    std::string timestamp, nonce, sign;
    std::string ToJson() const;
};

/// Signed body of "/api/leaderboard/rename".
struct RenamePayload {
    std::string playerId, newName, timestamp, nonce, sign;
    std::string ToJson() const;
};

/// Signed body of "/api/discord".
struct DiscordNotifyPayload {
    std::string playerId, message, channel, timestamp, nonce, sign;
    std::string ToJson() const;
};

// Replies. Parse reads fields by name (missing ones stay empty or zero, unknown members are
// ignored) and gives nothing when the text is no JSON object or a field has an unusable type.

/// Reply of a backup: a transfer code, or a refusal in status and message.
struct TransferWrapper {
    std::string status, message, transfer_code, expire_at;
    static std::optional<TransferWrapper> Parse(std::string_view text);
};

/// Reply of a redeem: status "SUCCESS" and the account's plain save text.
struct SaveRedeemResult {
    std::string status, user_guid, save_data;
    static std::optional<SaveRedeemResult> Parse(std::string_view text);
};

/// Reply of the ban check.
struct BanCheckResult {
    bool success = false;
    std::string message, reason;
    static std::optional<BanCheckResult> Parse(std::string_view text);
};

/// The status reply of a signed post (rename, upload): accepted only as "SUCCESS".
struct StatusReply {
    std::string status, message, error;
    static std::optional<StatusReply> Parse(std::string_view text);
};

/// A row of a leaderboard, as the rank panels show it.
class IRankData {
public:
    virtual ~IRankData() = default;
    /// The player's user id.
    virtual std::string GetUserID() const = 0;
    /// The player's shown name.
    virtual std::string GetName() const = 0;
    /// The score as shown.
    virtual std::string GetScore() const = 0;
};

/// The caller's own place on a leaderboard.
class IRankSelfData {
public:
    virtual ~IRankSelfData() = default;
    /// The caller's rank.
    virtual std::int32_t GetRank() const = 0;
    /// The caller's score as shown.
    virtual std::string GetScore() const = 0;
};

/// A row of the story board: chapter and stage reached.
struct StoryRank : IRankData {
    std::string playerId, name;
    std::int32_t chapter = 0, stage = 0;
    std::string GetUserID() const override { return playerId; }
    std::string GetName() const override { return name; }
    /// "{chapter} - {stage}".
    std::string GetScore() const override;
};

/// A row of the tower board: the floor reached.
struct TowerRank : IRankData {
    std::string playerId, name;
    std::int32_t floor = 0;
    std::string GetUserID() const override { return playerId; }
    std::string GetName() const override { return name; }
    std::string GetScore() const override { return std::to_string(floor); }
};

/// The caller's place on the story board.
struct StorySelfRank : IRankSelfData {
    std::int32_t rank = 0, chapter = 0, stage = 0;
    std::int32_t GetRank() const override { return rank; }
    std::string GetScore() const override;
};

/// The caller's place on the tower board.
struct TowerSelfRank : IRankSelfData {
    std::int32_t rank = 0, floor = 0;
    std::int32_t GetRank() const override { return rank; }
    std::string GetScore() const override { return std::to_string(floor); }
};

/// Reply of "/api/leaderboard/full/story".
struct StoryLeaderboardWrapper {
    std::vector<StoryRank> list;
    StorySelfRank selfData;
    static std::optional<StoryLeaderboardWrapper> Parse(std::string_view text);
};

/// Reply of "/api/leaderboard/full/tower".
struct TowerLeaderboardWrapper {
    std::vector<TowerRank> list;
    TowerSelfRank selfData;
    static std::optional<TowerLeaderboardWrapper> Parse(std::string_view text);
};

}  // namespace Quarn::Network
