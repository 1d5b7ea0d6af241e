// QuarnServer: the whole local stand-in server (configuration host, game server, time servers).
#include "tools/server/QuarnServer.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "tools/server/AdminRoutes.h"
#include "tools/server/BanList.h"
#include "tools/server/ChatRelayStore.h"
#include "tools/server/ConfigHost.h"
#include "tools/server/ConnectionQueue.h"
#include "tools/server/Database.h"
#include "tools/server/DeadlineHttpServer.h"
#include "tools/server/GameServerRoutes.h"
#include "tools/server/JsonReply.h"
#include "tools/server/Leaderboard.h"
#include "tools/server/NtpResponder.h"
#include "tools/server/ServerLog.h"
#include "tools/server/SignatureVerifier.h"
#include "tools/server/TimeService.h"
#include "tools/server/TransferStore.h"

namespace Quarn::Tools {

QuarnServer::QuarnServer(ServerSettings settings)
    : settings_(std::move(settings)), timeServiceMode_(settings_.timeService) {
    if (settings_.configDir.empty()) {
        settings_.configDir = ServerSettings::DefaultConfigDir();
    }
    clock_.SetOffset(std::chrono::microseconds(
        static_cast<std::int64_t>(settings_.timeOffsetSeconds * 1'000'000.0)));
}

QuarnServer::~QuarnServer() {
    Stop();
}

void QuarnServer::Start() {
    ServerLog::SetQuiet(settings_.quiet);
    db_ = std::make_unique<Database>(settings_.databasePath);
    bans_ = std::make_unique<BanList>(*db_);
    transfers_ = std::make_unique<TransferStore>(
        *db_, TransferStore::Limits{settings_.transferCodeLifetimeSeconds * 1000,
                                    settings_.transferCodesPerWindow,
                                    settings_.transferWindowSeconds * 1000});
    leaderboard_ = std::make_unique<Leaderboard>(*db_, settings_.leaderboardTop);
    chatRelay_ = std::make_unique<ChatRelayStore>(*db_);
    signatures_ = std::make_unique<SignatureVerifier>(settings_.sharedSecret,
                                                      settings_.signatureWindowSeconds);
    for (const auto& ban : settings_.bans) {
        bans_->Add(ban.kind, ban.value, ban.reason, clock_.NowUnixMillis());
    }

    if (settings_.ntpEnabled) {
        ntp_ = std::make_unique<NtpResponder>(clock_);
        ntp_->SetReplyMode(settings_.ntpReply);
        ntp_->Start(settings_.host, settings_.ntpPort);
    }

    http_ = std::make_unique<DeadlineHttpServer>(settings_.requestDeadline, settings_.requestClock);
    // A connection per thread up to the cap, so that clients that dribble their headers hold
    // only their own threads: a few hundred of them cost memory, not everyone's answers.
    constexpr int kConnectionThreads = 256;
    const auto threads =
        static_cast<std::size_t>(std::max(settings_.workerThreads, kConnectionThreads));
    http_->new_task_queue = [threads] { return new ConnectionQueue(threads); };
    // A peer that sends nothing for so long is dropped; one that dribbles is dropped at the
    // request deadline.
    http_->set_read_timeout(std::chrono::seconds(5));
    http_->set_payload_max_length(settings_.maxBodyBytes);
    // Replies go out as headers then body; without this, Nagle's algorithm holds the body until
    // the client's delayed acknowledgement, some 40 ms per request.
    http_->set_tcp_nodelay(true);
    // The library closes a kept-alive connection after five requests; the game sends dozens in
    // a row (the login, the lobby's boards), and each new connection costs more than an answer.
    http_->set_keep_alive_max_count(100);
    httpPort_ =
        settings_.httpPort == 0
            ? http_->bind_to_any_port(settings_.host)
            : (http_->bind_to_port(settings_.host, settings_.httpPort) ? settings_.httpPort : -1);
    if (httpPort_ <= 0) {
        httpPort_ = 0;
        if (ntp_) {
            ntp_->Stop();
        }
        throw std::runtime_error(
            fmt::format("cannot bind the HTTP port {}:{}", settings_.host, settings_.httpPort));
    }
    // A server on every interface is still reached by this machine's game through loopback.
    const std::string selfHost = settings_.host == "0.0.0.0" ? "127.0.0.1" : settings_.host;
    baseUrl_ = fmt::format("http://{}:{}", selfHost, httpPort_);
    configHost_ = std::make_unique<ConfigHost>(settings_.configDir, baseUrl_, settings_.token);
    RegisterRoutes();

    listenEnded_.store(false);
    httpThread_ = std::thread([this] {
        http_->listen_after_bind();
        listenEnded_.store(true);
    });
    // Stop must not race the listener's start-up, so wait until it runs; connections made in
    // the meantime already wait in the bound socket's backlog.
    while (!http_->is_running() && !listenEnded_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void QuarnServer::Stop() {
    if (httpThread_.joinable()) {
        http_->stop();
        httpThread_.join();
    }
    if (ntp_) {
        ntp_->Stop();
    }
}

int QuarnServer::NtpPort() const {
    return ntp_ ? ntp_->Port() : 0;
}

std::uint64_t QuarnServer::NtpHandled() const {
    return ntp_ ? ntp_->Handled() : 0;
}

BanList& QuarnServer::Bans() {
    return *bans_;
}

ChatRelayStore& QuarnServer::ChatRelay() {
    return *chatRelay_;
}

void QuarnServer::SetNtpReplyMode(NtpReplyMode mode) {
    if (ntp_) {
        ntp_->SetReplyMode(mode);
    }
}

void QuarnServer::RegisterRoutes() {
    http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // The path only: query strings carry the access token.
        ServerLog::Write(fmt::format("{} {} -> {}", req.method, req.path, res.status));
    });
    http_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                ServerLog::Write(std::string("internal error: ") + e.what());
            } catch (...) {
                ServerLog::Write("internal error");
            }
            JsonReply::Error(res, 500, "internal error");
        });
    gameRoutes_ = std::make_unique<GameServerRoutes>(GameServerRoutes::Services{
        clock_, *bans_, *transfers_, *leaderboard_, *chatRelay_, *signatures_, settings_.token});
    gameRoutes_->Register(*http_, settings_.maxBodyBytes);
    if (!settings_.adminSecret.empty()) {
        adminRoutes_ = std::make_unique<AdminRoutes>(*this, settings_.adminSecret);
        adminRoutes_->Register(*http_, settings_.maxBodyBytes);
    }
    RegisterTimeService();
    RegisterConfigHost();
}

void QuarnServer::RegisterTimeService() {
    http_->Get("/api/Time/current/zone", [this](const httplib::Request& req,
                                                httplib::Response& res) {
        if (!TimeService::IsUtc(req.get_param_value("timeZone"))) {
            JsonReply::Error(res, 400, "Invalid Timezone");
            return;
        }
        switch (timeServiceMode_.load()) {
            case TimeServiceMode::Normal:
                res.set_content(TimeService::Reply(clock_.Now()),
                                "application/json; charset=utf-8");
                return;
            case TimeServiceMode::Error:
                JsonReply::Error(res, 503, "time service unavailable");
                return;
            case TimeServiceMode::Malformed:
                res.set_content("{\"dateTime\":\"not a time\"", "application/json; charset=utf-8");
                return;
        }
    });
}

void QuarnServer::RegisterConfigHost() {
    // One path segment of safe characters; ConfigHost checks the name again before reading.
    http_->Get(R"(/([A-Za-z0-9_\-][A-Za-z0-9_.\-]*))",
               [this](const httplib::Request& req, httplib::Response& res) {
                   const auto body = configHost_->Serve(req.matches[1]);
                   if (!body) {
                       JsonReply::Error(res, 404, "not found");
                       return;
                   }
                   res.set_content(*body, "application/json; charset=utf-8");
               });
}

}  // namespace Quarn::Tools
