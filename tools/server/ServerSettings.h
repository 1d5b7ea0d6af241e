// ServerSettings: everything quarn-server can be told, with the defaults the game expects.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/server/BanList.h"
#include "tools/server/NtpResponder.h"
#include "tools/server/TimeService.h"

namespace Quarn::Tools {

/// The settings of one server run. The defaults are those of the local deployment: loopback
/// only, free ports, the signing secret and access token the game is configured with, and the
/// shipped configuration folder. main() fills them from the command line, the environment and
/// a settings file (ServerCommandLine); tests fill them directly.
struct ServerSettings {
    /// The request-signing secret shared with the game (18 ASCII characters).
    static constexpr const char* kDefaultSharedSecret = "quarn-local-secret";
    /// The access token that the served configuration hands to the game.
    static constexpr const char* kDefaultToken = "quarn-local-token";

    std::string host = "127.0.0.1";  ///< address both listeners bind to
    int httpPort = 0;                ///< TCP port of the HTTP server; 0 = any free port
    int ntpPort = 0;                 ///< UDP port of the NTP responder; 0 = any free port
    bool ntpEnabled = true;          ///< whether the NTP responder runs at all
    std::string configDir;           ///< folder of served JSON files; empty = DefaultConfigDir()
    std::string databasePath = ":memory:";  ///< SQLite file, or ":memory:"
    std::string sharedSecret = kDefaultSharedSecret;
    std::string token = kDefaultToken;  ///< empty = requests need no token
    std::string adminSecret;            ///< empty = no admin interface
    std::int64_t transferCodeLifetimeSeconds = 300;
    int transferCodesPerWindow = 5;
    std::int64_t transferWindowSeconds = 3600;
    std::int64_t signatureWindowSeconds = 300;  ///< 0 = any timestamp, no replay memory
    int leaderboardTop = 100;                   ///< rows in a full board
    std::size_t maxBodyBytes = 8u << 20;        ///< largest request body accepted
    int workerThreads = 16;                     ///< HTTP worker threads
    /// Longest a request's line, headers and body may take to arrive, from its first byte.
    std::chrono::milliseconds requestDeadline = std::chrono::seconds(20);
    /// The steady clock that deadline is measured on; tests drive one of their own.
    std::function<std::chrono::steady_clock::time_point()> requestClock = [] {
        return std::chrono::steady_clock::now();
    };
    std::vector<BanEntry> bans;    ///< bans added at start-up
    double timeOffsetSeconds = 0;  ///< server clock minus system clock
    NtpReplyMode ntpReply = NtpReplyMode::Normal;
    TimeServiceMode timeService = TimeServiceMode::Normal;
    bool quiet = false;  ///< no request or operator lines on standard error

    /// $QUARN_DATA_DIR/server when set, else the source tree's data/server.
    static std::string DefaultConfigDir();
    /// $QUARN_SERVER_HOME/server.db, else $XDG_DATA_HOME or ~/.local/share,
    /// /quarn-server/server.db.
    static std::string DefaultDatabasePath();
};

}  // namespace Quarn::Tools
