// Benchmark of the game server under load: 8 clients together send 1,000 signed leaderboard
// uploads and read the full board 1,000 times over loopback; the target is under 2 s.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tools/server/QuarnServer.h"
#include "tools/server/SignatureVerifier.h"

namespace {

using Quarn::Tools::QuarnServer;
using Quarn::Tools::ServerSettings;
using Quarn::Tools::SignatureVerifier;

// The uploads are split by integer division, 1000 / 8 = 125 for each client. Keep the total a
// multiple of the client count, or the remainder is never sent while the counters still report
// kUploads.
constexpr int kClients = 8;
constexpr int kUploads = 1000;

// The server starts on the first call and is kept in a function-local static, so every round and
// client thread uses the same one until the program exits. C++ makes that initialisation safe
// across threads.
QuarnServer& Server() {
    static std::unique_ptr<QuarnServer> server = [] {
        ServerSettings settings;
        settings.quiet = true;
        settings.ntpEnabled = false;
        auto started = std::make_unique<QuarnServer>(settings);
        started->Start();
        return started;
    }();
    return *server;
}

// One client's share: upload, then read the board, as a player finishing runs would.
bool RunClient(int port, int client, int round, int count) {
    // Each client thread has its own connection object, kept alive over its whole share of
    // requests.
    httplib::Client http("127.0.0.1", port);
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);  // as libcurl, the game's client, does by default
    // The signature and the token use the default values because Server() leaves both settings
    // alone; changing them there means changing them here too.
    const SignatureVerifier signer(ServerSettings::kDefaultSharedSecret, 0);
    const std::string tokenQuery = std::string("token=") + ServerSettings::kDefaultToken;
    for (int i = 0; i < count; ++i) {
        // Round, client and index together make each player id unique within a run of the
        // benchmark: round 2, client 5, upload 17 is bench-2-5-17.
        const std::string playerId = "bench-" + std::to_string(round) + "-" +
                                     std::to_string(client) + "-" + std::to_string(i);
        // Taken from the server's own clock, so the signed timestamp agrees with the time on the
        // server's side.
        const std::string timestamp = std::to_string(Server().Clock().NowUnixSeconds());
        // Six digits, unique only within one client's share of a round; clients repeat each
        // other's nonces, but always with a different player id.
        const std::string nonce = std::to_string(100000 + i);
        nlohmann::ordered_json body = {{"playerId", playerId},
                                       {"name", "Bench" + std::to_string(i)},
                                       {"mode", i % 2 == 0 ? "story" : "tower"},
                                       {"timestamp", timestamp},
                                       {"nonce", nonce},
                                       {"sign", signer.Sign(playerId, timestamp, nonce)}};
        // Even uploads are story results and odd ones tower results, each with its own fields.
        // Upload 44 sends chapter 1 + 4 = 5 and stage 44; upload 45 sends floor 45.
        if (i % 2 == 0) {
            body["chapter"] = 1 + i % 40;
            body["stage"] = i % 60;
        } else {
            body["floor"] = i;
        }
        const auto upload = http.Post(("/api/leaderboard/upload?" + tokenQuery).c_str(),
                                      body.dump(), "application/json");
        // Uses the same even or odd test as the upload, so the board read back is the one this
        // player was just sent to.
        const auto board =
            http.Get(("/api/leaderboard/full/" + std::string(i % 2 == 0 ? "story" : "tower") +
                      "?playerId=" + playerId + "&" + tokenQuery)
                         .c_str());
        // A request that got no response converts to false, so that is tested before the status is
        // read. The first failure ends this client's share.
        if (!upload || upload->status != 200 || !board || board->status != 200) {
            return false;
        }
    }
    return true;
}

void BM_LeaderboardUploadsAndReads(benchmark::State& state) {
    // This call also starts the server, which keeps its start-up out of the timed loop.
    const int port = Server().HttpPort();
    int round = 0;
    for (auto _ : state) {
        std::atomic<int> failures{0};
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            // c is captured by value because the loop moves on while the thread runs. The rest is
            // captured by reference, which holds because every thread is joined within the same
            // iteration.
            clients.emplace_back([&, c] {
                if (!RunClient(port, c, round, kUploads / kClients)) {
                    failures.fetch_add(1);
                }
            });
        }
        // All clients must be joined before round is increased, since they read it, and before
        // failures is judged.
        for (auto& client : clients) {
            client.join();
        }
        ++round;
        if (failures.load() > 0) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    state.counters["uploads"] = kUploads;
    state.counters["reads"] = kUploads;
}
// The work happens on the client and server threads, so wall time is measured instead of the
// benchmark thread's own processor time.
BENCHMARK(BM_LeaderboardUploadsAndReads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
