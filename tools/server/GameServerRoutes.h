// GameServerRoutes: the game server's endpoints under /api (ban, save, leaderboard, chat relay).
#pragma once

#include <cstddef>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Quarn::Tools {

class BanList;
class ChatRelayStore;
class Leaderboard;
class ServerClock;
class SignatureVerifier;
class TransferStore;

/// The game server's HTTP interface, exactly as the game's client speaks it (PROTOCOL.md beside
/// this file is the reference): the ban check, save backup and transfer-code redeem, leaderboard
/// uploads, the two full boards with the caller's own place, renaming and the chat relay.
/// Requests that carry the access token are refused with 403 when it is wrong (the token and the
/// boards' player id are compared as the raw query text, as the deployed server compares them;
/// the ban check's values arrive escaped and are decoded); signed requests
/// with a bad, stale or replayed signature get 401; malformed bodies get 400. Refusals that the
/// game shows to the player (a ban, too many transfers, a bad code) are 200 replies whose data
/// says so, because the game reads data only from successful replies.
class GameServerRoutes {
public:
    /// What the routes work on; every reference must outlive the HTTP server.
    struct Services {
        ServerClock& clock;
        BanList& bans;
        TransferStore& transfers;
        Leaderboard& leaderboard;
        ChatRelayStore& chatRelay;
        SignatureVerifier& signatures;
        std::string token;
    };

    explicit GameServerRoutes(Services services);

    /// Adds the /api routes to http.
    /// POST bodies are read up to maxBodyBytes, chunked ones included (413 beyond).
    void Register(httplib::Server& http, std::size_t maxBodyBytes);

    /// Whether a display name is acceptable: valid UTF-8 of 1 to 16 UTF-16 units, no control
    /// characters, not only blanks.
    static bool IsValidName(const std::string& name);

private:
    bool TokenAccepted(const httplib::Request& req, httplib::Response& res) const;
    bool SignatureAccepted(const std::string& playerId, const std::string& timestamp,
                           const std::string& nonce, const std::string& sign,
                           httplib::Response& res);

    void BanCheck(const httplib::Request& req, httplib::Response& res);
    void Backup(const httplib::Request& req, httplib::Response& res);
    void Redeem(const httplib::Request& req, httplib::Response& res);
    void Upload(const httplib::Request& req, httplib::Response& res);
    void StoryBoard(const httplib::Request& req, httplib::Response& res);
    void TowerBoard(const httplib::Request& req, httplib::Response& res);
    void Rename(const httplib::Request& req, httplib::Response& res);
    void ChatRelay(const httplib::Request& req, httplib::Response& res);

    Services services_;
};

}  // namespace Quarn::Tools
