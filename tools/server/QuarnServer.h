// QuarnServer: the whole local stand-in server (configuration host, game server, time servers).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "tools/server/ServerClock.h"
#include "tools/server/ServerSettings.h"

namespace httplib {
class Server;
}

namespace Quarn::Tools {

class AdminRoutes;
class BanList;
class ChatRelayStore;
class ConfigHost;
class Database;
class GameServerRoutes;
class Leaderboard;
class NtpResponder;
class SignatureVerifier;
class TransferStore;

/// One running stand-in for every peer the game talks to, on one HTTP port and one UDP port:
/// the remote-configuration host ("/server.config" and the gift file), the game server
/// ("/api/..."), the HTTP time service ("/api/Time/current/zone") and an NTP responder, plus the
/// operator's "/admin" interface when an admin secret is set. Start binds both ports (0 = any
/// free port) and returns once the server answers; Stop (or destruction) ends it. Tests and
/// benchmarks run it in-process; quarn-server's main runs one until it is signalled.
class QuarnServer {
public:
    explicit QuarnServer(ServerSettings settings);
    ~QuarnServer();
    QuarnServer(const QuarnServer&) = delete;
    QuarnServer& operator=(const QuarnServer&) = delete;

    /// Opens the database, binds the ports and starts serving; throws std::runtime_error (or
    /// DatabaseError) when a port cannot be bound or the database cannot be opened.
    void Start();
    /// Stops serving and joins the server threads; safe to call twice.
    void Stop();

    /// The bound HTTP port (0 before Start).
    int HttpPort() const { return httpPort_; }
    /// The bound NTP port (0 before Start or when NTP is off).
    int NtpPort() const;
    /// The address the game uses for this server, e.g. "http://127.0.0.1:40123".
    const std::string& BaseUrl() const { return baseUrl_; }
    /// The settings the server runs with.
    const ServerSettings& Settings() const { return settings_; }

    /// The server clock (tests freeze and move it).
    ServerClock& Clock() { return clock_; }
    /// The ban list (valid after Start).
    BanList& Bans();
    /// The relayed chat messages (valid after Start).
    ChatRelayStore& ChatRelay();
    /// How many datagrams the NTP responder has handled (0 when NTP is off).
    std::uint64_t NtpHandled() const;
    /// Changes how the NTP responder answers from now on.
    void SetNtpReplyMode(NtpReplyMode mode);
    /// Changes how the time service answers from now on.
    void SetTimeServiceMode(TimeServiceMode mode) { timeServiceMode_.store(mode); }

private:
    void RegisterRoutes();
    void RegisterTimeService();
    void RegisterConfigHost();

    ServerSettings settings_;
    ServerClock clock_;
    std::atomic<TimeServiceMode> timeServiceMode_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<BanList> bans_;
    std::unique_ptr<TransferStore> transfers_;
    std::unique_ptr<Leaderboard> leaderboard_;
    std::unique_ptr<ChatRelayStore> chatRelay_;
    std::unique_ptr<SignatureVerifier> signatures_;
    std::unique_ptr<ConfigHost> configHost_;
    std::unique_ptr<GameServerRoutes> gameRoutes_;
    std::unique_ptr<AdminRoutes> adminRoutes_;
    std::unique_ptr<NtpResponder> ntp_;
    std::unique_ptr<httplib::Server> http_;
    std::thread httpThread_;
    std::atomic<bool> listenEnded_{false};
    int httpPort_ = 0;
    std::string baseUrl_;
};

}  // namespace Quarn::Tools
