// NetworkManager: the app's client of its own game server.
#include "framework/online/NetworkManager.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Crypto.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Json.h"
#include "framework/clock/TimeManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/AppPreferences.h"
#include "framework/online/NetworkClients.h"
#include "framework/online/OnlineSettings.h"
#include "framework/online/RequestSigner.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/online/UrlQuery.h"

namespace Quarn::Network {

namespace {

using BodyHandler = std::function<void(const std::string& body)>;
using FailureHandler = std::function<void(const std::string& why)>;

// The exchanges run as free coroutines: they never reach back into the manager, so a manager
// destroyed meanwhile (the app shutting down) is never touched.
Engine::Task<void> Exchange(Engine::HttpClient& http, Engine::HttpRequest request,
                            BodyHandler onSuccess, FailureHandler onFailure = nullptr) {
    // Without the query: it carries the access token.
    const std::string path = request.url.substr(0, request.url.find('?'));
    // The request is moved away here, which is why path was cut out first. The handlers are held
    // by value in the coroutine and survive the wait; http is only a reference and must outlive
    // it.
    const Engine::HttpResponse response = co_await http.Send(std::move(request));
    // A reply handed over by the world's last drain, while it is torn down, has nobody left to
    // tell either: its handlers would reach managers (the bus, the toasts) already destroyed.
    if (Engine::World* world = Engine::World::Current();
        world != nullptr && world->GetScheduler().IsShuttingDown()) {
        co_return;
    }
    // From here at most one of the two handlers is called. An aborted exchange ends silently, any
    // other failure is logged and goes to onFailure.
    if (!NetworkManager::IsSuccess(response)) {
        if (response.errorKind == Engine::HttpResponse::ErrorKind::Aborted) {
            co_return;  // the app is shutting down: nobody is left to tell
        }
        const std::string why = NetworkManager::DescribeFailure(response);
        Engine::Log::Warning("The game server did not answer {}: {}",
                             Engine::Json::Excerpt(path, 120), why);
        if (onFailure) {
            onFailure(why);
        }
        co_return;
    }
    if (onSuccess) {
        // The body is passed on unread: whether it is a usable reply is for the handler to decide,
        // since a success status alone does not show that.
        onSuccess(response.body);
    }
}

Engine::Task<std::pair<bool, std::string>> BanCheck(Engine::HttpClient& http, std::string url) {
    // Unlike Exchange, this coroutine is awaited for a value, so each path after the reply returns
    // a pair.
    const Engine::HttpResponse response = co_await http.Get(std::move(url));
    if (NetworkManager::IsSuccess(response)) {
        // A success status is not enough. A 200 whose body does not parse falls through to the
        // warning and gives the same result as a lost connection; only the logged text differs.
        if (const auto reply = BanCheckResult::Parse(response.body)) {
            co_return std::pair<bool, std::string>{reply->success, reply->reason};
        }
    }
    Engine::Log::Warning("The ban check got no answer it can use: {}",
                         NetworkManager::IsSuccess(response)
                             ? "the reply is no ban check reply"
                             : NetworkManager::DescribeFailure(response));
    co_return std::pair<bool, std::string>{false, std::string(NetworkManager::kBanCheckFailed)};
}

// A uniformly drawn integer from 100000 to 999998 (999999 is never drawn), from the secure
// source so that two devices cannot repeat each other's nonces by chance of a shared seed.
std::string NewNonce() {
    // Eight bytes fill the 64-bit value exactly. The byte order of the machine does not matter, as
    // the bytes are random.
    const Engine::Crypto::Bytes bytes = Engine::Crypto::RandomBytes(8);
    std::uint64_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof(value));
    constexpr std::uint64_t kCount = 999999 - 100000;
    // Rejection keeps the draw uniform: values in the last partial range are drawn again.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % kCount;
    // Seldom entered: at most 899999 of the 2^64 possible values lie at or above limit.
    while (value >= limit) {
        const Engine::Crypto::Bytes again = Engine::Crypto::RandomBytes(8);
        std::memcpy(&value, again.data(), sizeof(value));
    }
    // The remainder runs from 0 to 899998, so the text has six digits in every case. A value of
    // 900000 leaves 1 and gives "100001".
    return std::to_string(100000 + value % kCount);
}

}  // namespace

NetworkManager::NetworkManager() = default;

NetworkManager::~NetworkManager() = default;

void NetworkManager::OnCreate() {
    GlobalSingleton::OnCreate();
    // The record keeps the server address as it is now, while requests ask SERVER_URL() again and
    // so follow a later configuration. A null store is accepted by the record's constructor.
    m_client = std::make_unique<NetworkClient>(SERVER_URL(), "Android", AppPreferences::Get());
}

const std::string& NetworkManager::UserID() const {
    // A reference is returned, so the empty result needs an object that outlives the call; it
    // serves callers that ask before OnCreate has made the record.
    static const std::string none;
    return m_client ? m_client->UserID() : none;
}

std::string NetworkManager::SERVER_URL() const {
    // A missing configuration and an unset address both give an empty text. Callers join a path
    // directly to the result, so they are then left with the bare path.
    const MainConfig* config = S3ConfigManager::Instance()->GetMainConfig();
    if (config == nullptr || !config->server_url()) {
        return {};
    }
    return *config->server_url();
}

std::string NetworkManager::Token() const {
    const MainConfig* config = S3ConfigManager::Instance()->GetMainConfig();
    if (config == nullptr || !config->nginx_token()) {
        return {};
    }
    // Returned by value, so a request being built does not depend on the configuration object
    // staying in place.
    return *config->nginx_token();
}

Engine::HttpClient& NetworkManager::Http() {
    // The replacement client is borrowed, not owned. The choice is made when a request starts, so
    // an exchange under way keeps its client after SetHttpClient and that client must still live
    // until the reply.
    return m_http != nullptr ? *m_http : NetworkClients::Instance()->Http();
}

bool NetworkManager::IsSuccess(const Engine::HttpResponse& response) {
    // 200 and 304 pass; 404, 500 and a completed exchange with status 0 do not. Statuses from 300
    // to 399 count as success too, one more reason why the handlers parse the body before they
    // trust it.
    return response.completed && response.statusCode > 0 && response.statusCode < 400;
}

std::string NetworkManager::DescribeFailure(const Engine::HttpResponse& response) {
    // An exchange that never completed has no status worth showing, so its transport error is
    // used. A completed one is told by number, for example "HTTP 503".
    if (!response.completed) {
        return response.error.empty() ? std::string("no answer") : response.error;
    }
    return "HTTP " + std::to_string(response.statusCode);
}

std::string NetworkManager::BanCheckUrl(const std::string& serverUrl, const std::string& userGuid,
                                        const std::string& deviceCode, const std::string& token) {
    std::string url = serverUrl + "/api/ban/check";
    // An empty id is left out altogether rather than sent as an empty parameter. With only a
    // device code, the query holds device_code and then whatever WithToken adds.
    if (!userGuid.empty()) {
        url = UrlQuery::Append(std::move(url), "user_guid", userGuid);
    }
    if (!deviceCode.empty()) {
        url = UrlQuery::Append(std::move(url), "device_code", deviceCode);
    }
    return UrlQuery::WithToken(std::move(url), token);
}

std::string NetworkManager::LeaderboardUrl(const std::string& serverUrl, std::string_view board,
                                           const std::string& playerId, const std::string& token) {
    std::string url = serverUrl + "/api/leaderboard/full/";
    // The board is a path segment, not a query value: "story" gives the path
    // "/api/leaderboard/full/story". It is appended separately because a string_view cannot be
    // joined with + here.
    url.append(board);
    return UrlQuery::WithToken(UrlQuery::AppendRaw(std::move(url), "playerId", playerId), token);
}

std::string NetworkManager::GenerateSignature(const std::string& playerId,
                                              const std::string& timestamp,
                                              const std::string& nonce) const {
    return RequestSigner::Sign(OnlineSettings::Current().signingSecret, playerId, timestamp, nonce);
}

NetworkManager::Signature NetworkManager::Sign(const std::string& playerId) const {
    // A missing secret is only reported; the signature is still computed and the request still
    // goes out.
    if (OnlineSettings::Current().signingSecret.empty()) {
        Engine::Log::Error(
            "The request-signing secret is not set (setting signing_secret); the server will "
            "refuse this request");
    }
    Signature signature;
    // The timestamp and nonce come first because the sign covers them. The payload must carry
    // these exact strings, together with the same player id, or the server would compute a
    // different sign. Each call draws a new nonce, so call this once per request.
    signature.timestamp = std::to_string(Framework::TimeManager::Instance()->GetCurrentTimestamp());
    signature.nonce = NewNonce();
    signature.sign = GenerateSignature(playerId, signature.timestamp, signature.nonce);
    return signature;
}

NetworkManager::Player NetworkManager::SavedPlayer() const {
    Player player;
    // Without a loaded save, or with the values unset, id and name are empty strings, and the
    // operations below send them as they are.
    if (const Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        player.id = save->UserID.Value().value_or("");
        player.name = save->PlayerName.Value().value_or("");
    }
    return player;
}

Engine::Task<std::pair<bool, std::string>> NetworkManager::CheckBanStatusAsync(
    std::string userGuid, std::string deviceCode) {
    // This is a plain function, not a coroutine: client, address and token are all fetched before
    // BanCheck is called, so the running check needs nothing from the manager.
    return BanCheck(Http(), BanCheckUrl(SERVER_URL(), userGuid, deviceCode, Token()));
}

void NetworkManager::BackupSaveData(std::string userGuid, std::string saveData,
                                    std::string deviceCode,
                                    std::function<void(const std::string&)> onTransferCodeReceived,
                                    std::function<void(const std::string&)> onError,
                                    std::function<void(const std::string&)> onNoReply) {
    const SaveBackupPayload payload{std::move(userGuid), std::move(saveData),
                                    std::move(deviceCode)};
    // onNoReply is copied into the handler, not moved, because it is needed twice: here for an
    // unreadable body, and in Exchange for a request that failed. The other two callbacks are used
    // only here and can be moved.
    auto onBody = [onTransferCodeReceived = std::move(onTransferCodeReceived),
                   onError = std::move(onError), onNoReply](const std::string& body) {
        const auto reply = TransferWrapper::Parse(body);
        if (!reply) {
            if (onNoReply) {
                onNoReply("the reply is no backup reply");
            }
            return;
        }
        // The status is tested before the code, so a reply refusing for too many transfers goes to
        // onError even if it also holds a code. Any other reply without a code becomes "Unknown
        // error.", whatever its status says.
        if (reply->status == "TOO_MANY_TRANSFERS") {
            if (onError) {
                onError(reply->message);
            }
        } else if (reply->transfer_code.empty()) {
            if (onError) {
                onError("Unknown error.");
            }
        } else if (onTransferCodeReceived) {
            onTransferCodeReceived(reply->transfer_code);
        }
    };
    // The handlers own their callbacks, so the detached exchange can finish after this call has
    // returned.
    Exchange(Http(), Engine::HttpRequest::Post(SERVER_URL() + "/api/save/backup", payload.ToJson()),
             std::move(onBody), std::move(onNoReply))
        .Detach();
}

void NetworkManager::RedeemTransferCode(std::string transferCode, std::string newDeviceCode,
                                        std::function<void(const SaveRedeemResult&)> onSuccess,
                                        std::function<void(const std::string&)> onFailed,
                                        std::function<void(const std::string&)> onNoReply) {
    const SaveRedeemPayload payload{std::move(transferCode), std::move(newDeviceCode)};
    // As in the backup, onNoReply is copied because both this handler and Exchange call it.
    auto onBody = [onSuccess = std::move(onSuccess), onFailed = std::move(onFailed),
                   onNoReply](const std::string& body) {
        const auto reply = SaveRedeemResult::Parse(body);
        if (!reply) {
            if (onNoReply) {
                onNoReply("the reply is no redeem reply");
            }
            return;
        }
        // Any status but "SUCCESS" reaches onFailed word for word, so callers get a status to
        // compare, where the backup passes on the server's message.
        if (reply->status == "SUCCESS") {
            if (onSuccess) {
                onSuccess(*reply);
            }
        } else if (onFailed) {
            onFailed(reply->status);
        }
    };
    Exchange(Http(), Engine::HttpRequest::Post(SERVER_URL() + "/api/save/redeem", payload.ToJson()),
             std::move(onBody), std::move(onNoReply))
        .Detach();
}

void NetworkManager::PostSigned(const std::string& path, std::string body,
                                std::function<void()> onSuccess) {
    // The body arrives already signed; only the address and token are added here. No failure
    // handler is given, so a failed post leaves just the warning that Exchange logs.
    const std::string url = UrlQuery::WithToken(SERVER_URL() + path, Token());
    BodyHandler handler;
    // An empty onSuccess must leave handler empty as well. Wrapped in the lambda it would pass the
    // test in Exchange and then throw std::bad_function_call when called.
    if (onSuccess) {
        handler = [onSuccess = std::move(onSuccess)](const std::string&) { onSuccess(); };
    }
    Exchange(Http(), Engine::HttpRequest::Post(url, std::move(body)), std::move(handler)).Detach();
}

void NetworkManager::UploadStory(std::string playerId, std::string name, std::int32_t chapter,
                                 std::int32_t stage, std::function<void()> onSuccess) {
    // Signing has to come before the id is moved into the payload; afterwards the sign would cover
    // a moved-from string.
    const Signature signature = Sign(playerId);
    UploadStoryPayload payload;
    payload.playerId = std::move(playerId);
    payload.name = std::move(name);
    payload.chapter = chapter;
    payload.stage = stage;
    payload.timestamp = signature.timestamp;
    payload.nonce = signature.nonce;
    payload.sign = signature.sign;
    // Story and tower uploads share this path and differ only in the payload they send.
    PostSigned("/api/leaderboard/upload", payload.ToJson(), std::move(onSuccess));
}

void NetworkManager::UploadStoryProgress(std::int32_t chapter, std::int32_t stage,
                                         std::function<void()> onSuccess) {
    Player player = SavedPlayer();
    UploadStory(std::move(player.id), std::move(player.name), chapter, stage, std::move(onSuccess));
}

void NetworkManager::DebugUploadStoryProgress(std::string playerId, std::string name,
                                              std::int32_t chapter, std::int32_t stage,
                                              std::function<void()> onSuccess) {
    // The loaded save is not consulted: the given id is both signed and sent.
    UploadStory(std::move(playerId), std::move(name), chapter, stage, std::move(onSuccess));
}

void NetworkManager::UploadTowerProgress(std::int32_t floor, std::function<void()> onSuccess) {
    Player player = SavedPlayer();
    // Signed before player.id is moved away below, for the same reason as in UploadStory.
    const Signature signature = Sign(player.id);
    UploadTowerPayload payload;
    payload.playerId = std::move(player.id);
    payload.name = std::move(player.name);
    payload.floor = floor;
    payload.timestamp = signature.timestamp;
    payload.nonce = signature.nonce;
    payload.sign = signature.sign;
    PostSigned("/api/leaderboard/upload", payload.ToJson(), std::move(onSuccess));
}

void NetworkManager::GetStoryLeaderboard(StoryBoardCallback onResult) {
    // With no failure handler, the caller hears nothing when the request fails or the body does
    // not parse. The player id comes from the loaded save and is empty without one.
    Exchange(
        Http(),
        Engine::HttpRequest::Get(LeaderboardUrl(SERVER_URL(), "story", SavedPlayer().id, Token())),
        [onResult = std::move(onResult)](const std::string& body) {
            Engine::Log::Info("[GetStoryLeaderboard] {}", Engine::Json::Excerpt(body));
            const auto board = StoryLeaderboardWrapper::Parse(body);
            // The list and the caller's own place are passed by reference into board, which ends
            // with this handler, so a callback that needs them later must copy them.
            if (board && onResult) {
                onResult(board->list, board->selfData);
            }
        })
        .Detach();
}

void NetworkManager::GetTowerLeaderboard(TowerBoardCallback onResult) {
    // Same course as the story board with the tower's path and record, except that the body is not
    // logged.
    Exchange(
        Http(),
        Engine::HttpRequest::Get(LeaderboardUrl(SERVER_URL(), "tower", SavedPlayer().id, Token())),
        [onResult = std::move(onResult)](const std::string& body) {
            const auto board = TowerLeaderboardWrapper::Parse(body);
            if (board && onResult) {
                onResult(board->list, board->selfData);
            }
        })
        .Detach();
}

void NetworkManager::RenamePlayer(std::string newName, std::function<void()> onSuccess,
                                  std::function<void(const std::string&)> onRefused) {
    Player player = SavedPlayer();
    const Signature signature = Sign(player.id);
    // The values are matched to the payload's fields by position, so their order here must follow
    // the record's declaration. The id is moved only now, after it was signed.
    const RenamePayload payload{std::move(player.id), std::move(newName), signature.timestamp,
                                signature.nonce, signature.sign};
    const std::string url = UrlQuery::WithToken(SERVER_URL() + "/api/leaderboard/rename", Token());
    // A 200 is not an acceptance: a proxy's HTML page or a refusal status are answers too.
    auto onBody = [onSuccess = std::move(onSuccess), onRefused](const std::string& body) {
        const auto reply = StatusReply::Parse(body);
        if (reply && reply->status == "SUCCESS") {
            if (onSuccess) {
                onSuccess();
            }
            return;
        }
        // The first text that says something is taken: message, then error, then the bare status.
        // A reply with only the status "TAKEN" gives "TAKEN"; one with all three empty gives an
        // empty reason.
        std::string why = !reply                    ? std::string("the reply is no status reply")
                          : !reply->message.empty() ? reply->message
                          : !reply->error.empty()   ? reply->error
                                                    : reply->status;
        Engine::Log::Warning("The server did not accept the new name: {}",
                             Engine::Json::Excerpt(why));
        if (onRefused) {
            onRefused(why);
        }
    };
    // onRefused serves as the failure handler too, so a refusal and a failed request end in the
    // same callback. It runs at most once, as Exchange calls only one of its handlers.
    Exchange(Http(), Engine::HttpRequest::Post(url, payload.ToJson()), std::move(onBody),
             std::move(onRefused))
        .Detach();
}

void NetworkManager::SendDiscordMessage(std::string content, std::string channel) {
    // Without a save, SavedPlayer would give an empty id, so the network user id stands in. Once a
    // save is loaded its id is used, even when empty.
    std::string playerId =
        Common::GameSaveManager::CurrentSave() != nullptr ? SavedPlayer().id : UserID();
    const Signature signature = Sign(playerId);
    const DiscordNotifyPayload payload{std::move(playerId), std::move(content), std::move(channel),
                                       signature.timestamp, signature.nonce,    signature.sign};
    // The null callback becomes an empty function, which PostSigned leaves unwrapped.
    PostSigned("/api/discord", payload.ToJson(), nullptr);
}

void NetworkManager::SetNewID(std::string newID) {
    // Before OnCreate there is no record and the call does nothing. The loaded save is not
    // changed, so uploads and renames keep using the id stored there.
    if (m_client) {
        m_client->SetUserID(std::move(newID));
    }
}

}  // namespace Quarn::Network
