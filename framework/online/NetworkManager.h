// NetworkManager: the app's client of its own game server.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "framework/online/NetworkClient.h"
#include "framework/online/NetworkRecords.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Engine {
class HttpClient;
}

namespace Quarn::Network {

/// The game-server client. It owns the network user id (the key half of the save cipher) and
/// offers one operation per server function: the ban check, the save backup and the redeeming
/// of a transfer code, leaderboard uploads and reads, renaming and the chat relay. Each call is
/// one HTTP exchange of JSON with the server address of the remote configuration, read anew for
/// every request. Uploads, renames and chat-relay posts are signed with the shared secret of the
/// online settings; GETs, signed POSTs and the ban check carry the configured access token.
///
/// Requests are fire-and-forget: operations return at once, several may be in flight, and a
/// callback runs (on the main thread) only when the server answered with success and a readable
/// body; a caller must not depend on one arriving. A dead or silent server fails after the HTTP
/// client's transport time-out. Query values are percent-encoded. Callbacks may outlive the
/// manager: exchanges never touch it after they were started.
///
/// A global manager (created on first use, after the remote configuration was read).
class NetworkManager : public Framework::GlobalSingleton<NetworkManager> {
public:
    using IRankData = Network::IRankData;
    using IRankSelfData = Network::IRankSelfData;
    using StoryBoardCallback =
        std::function<void(const std::vector<StoryRank>&, const StorySelfRank&)>;
    using TowerBoardCallback =
        std::function<void(const std::vector<TowerRank>&, const TowerSelfRank&)>;

    NetworkManager();
    ~NetworkManager() override;

    /// Makes the client record, which fixes the network user id.
    void OnCreate() override;

    /// The network user id.
    const std::string& UserID() const;
    /// server_url of the current remote configuration (empty when there is none).
    std::string SERVER_URL() const;

    /// The ban check: (success, reason) of the reply, (false, "Network error") on any failure.
    Engine::Task<std::pair<bool, std::string>> CheckBanStatusAsync(std::string userGuid,
                                                                   std::string deviceCode);
    /// Backs the plain save text up; a transfer code or the server's refusal by callback.
    /// onNoReply hears a request that got no usable answer (no connection, an HTTP error, a body
    /// that is no reply), with what went wrong.
    void BackupSaveData(std::string userGuid, std::string saveData, std::string deviceCode,
                        std::function<void(const std::string&)> onTransferCodeReceived,
                        std::function<void(const std::string&)> onError,
                        std::function<void(const std::string&)> onNoReply = nullptr);
    /// Redeems a transfer code; the account's save by onSuccess, a refusal's status by onFailed,
    /// a request without a usable answer by onNoReply.
    void RedeemTransferCode(std::string transferCode, std::string newDeviceCode,
                            std::function<void(const SaveRedeemResult&)> onSuccess,
                            std::function<void(const std::string&)> onFailed,
                            std::function<void(const std::string&)> onNoReply = nullptr);
    /// Uploads a best story stage of the loaded save's player.
    void UploadStoryProgress(std::int32_t chapter, std::int32_t stage,
                             std::function<void()> onSuccess);
    /// Uploads a story stage for a given player (developer tools).
    void DebugUploadStoryProgress(std::string playerId, std::string name, std::int32_t chapter,
                                  std::int32_t stage, std::function<void()> onSuccess);
    /// Uploads a best tower floor of the loaded save's player.
    void UploadTowerProgress(std::int32_t floor, std::function<void()> onSuccess);
    /// Reads the story board with the caller's own place.
    void GetStoryLeaderboard(StoryBoardCallback onResult);
    /// Reads the tower board with the caller's own place.
    void GetTowerLeaderboard(TowerBoardCallback onResult);
    /// Renames the loaded save's player on the boards: onSuccess only when the server answers
    /// "SUCCESS"; onRefused with why otherwise (a refusal's status, an HTTP error, no answer).
    void RenamePlayer(std::string newName, std::function<void()> onSuccess,
                      std::function<void(const std::string&)> onRefused = nullptr);
    /// Posts an operator message to a chat-relay channel; the reply is ignored.
    void SendDiscordMessage(std::string content, std::string channel);
    /// The sign text of (playerId, timestamp, nonce) under the shared secret.
    std::string GenerateSignature(const std::string& playerId, const std::string& timestamp,
                                  const std::string& nonce) const;
    /// Replaces the network user id (callers store the preference "UserID" themselves).
    void SetNewID(std::string newID);

    /// Uses another HTTP client (tests); null goes back to the game's shared one.
    void SetHttpClient(Engine::HttpClient* client) { m_http = client; }

    /// Whether an exchange counts as a success: completed with a status below 400.
    static bool IsSuccess(const Engine::HttpResponse& response);
    /// The reason a ban check gives when it got no answer it can trust (no connection, an HTTP
    /// error, a body that is no ban reply): a failure of the server, never a ban.
    static constexpr std::string_view kBanCheckFailed = "Network error";
    /// What went wrong with an exchange that is not a success, for console lines and messages.
    static std::string DescribeFailure(const Engine::HttpResponse& response);
    /// The ban check's address for a server, ids and token.
    static std::string BanCheckUrl(const std::string& serverUrl, const std::string& userGuid,
                                   const std::string& deviceCode, const std::string& token);
    /// A full board's address ("story" or "tower") for a server, player id and token; the id
    /// and the token go out unescaped, as the server compares them.
    static std::string LeaderboardUrl(const std::string& serverUrl, std::string_view board,
                                      const std::string& playerId, const std::string& token);

private:
    struct Signature {
        std::string timestamp, nonce, sign;
    };
    struct Player {
        std::string id, name;
    };

    Engine::HttpClient& Http();
    std::string Token() const;
    Signature Sign(const std::string& playerId) const;
    Player SavedPlayer() const;
    void UploadStory(std::string playerId, std::string name, std::int32_t chapter,
                     std::int32_t stage, std::function<void()> onSuccess);
    /// POSTs a signed payload to path with the access token; onSuccess (may be empty) runs after a
    /// successful exchange.
    void PostSigned(const std::string& path, std::string body, std::function<void()> onSuccess);

    std::unique_ptr<NetworkClient> m_client;
    Engine::HttpClient* m_http = nullptr;
};

}  // namespace Quarn::Network
