// ServerFixture: a quarn-server running in-process on free loopback ports, for the tests.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/server/QuarnServer.h"
#include "tools/server/SignatureVerifier.h"

namespace Quarn::Tools::Testing {

using namespace std::chrono_literals;

/// 2026-03-02 10:00:00 UTC, a Monday: every fixture's server clock starts frozen here.
inline const std::chrono::system_clock::time_point kStartTime =
    std::chrono::sys_days{std::chrono::year{2026} / 3 / 2} + 10h;
inline constexpr std::int64_t kStartSeconds = 1772445600;
inline constexpr const char* kToken = ServerSettings::kDefaultToken;
inline constexpr const char* kAdminSecret = "admin-for-tests";

/// Starts a server with an in-memory database, a frozen clock, the default secret and token and
/// an admin secret; gives a client and helpers that build requests as the game does.
class ServerFixture : public ::testing::Test {
protected:
    /// Lets a test change the settings before the server starts.
    virtual void Configure(ServerSettings& /*settings*/) {}

    void SetUp() override {
        ServerSettings settings;
        settings.quiet = true;
        settings.adminSecret = kAdminSecret;
        Configure(settings);
        server_ = std::make_unique<QuarnServer>(settings);
        server_->Clock().Freeze(kStartTime);
        server_->Start();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->HttpPort());
        client_->set_connection_timeout(5);
        client_->set_read_timeout(5);
        // The game's HTTP client sends its targets as built; the library's own escaping would
        // hide whether the server reads a parameter raw or decoded.
        client_->set_url_encode(false);
    }

    void TearDown() override { server_->Stop(); }

    /// GET of path (with its query) as the game sends it.
    httplib::Result Get(const std::string& path) { return client_->Get(path.c_str()); }
    /// POST of a JSON body as the game sends it.
    httplib::Result Post(const std::string& path, const nlohmann::ordered_json& body) {
        return client_->Post(path.c_str(), body.dump(), "application/json");
    }
    /// path with "token=" + the token appended, as the game's client appends it.
    static std::string WithToken(const std::string& path, const std::string& token = kToken) {
        return path + (path.find('?') == std::string::npos ? "?" : "&") + "token=" + token;
    }
    /// The reply body as JSON (null when it is not JSON).
    static nlohmann::json Body(const httplib::Result& result) {
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }

    /// Adds the signature fields to body for playerId, at the server's (frozen) time.
    nlohmann::ordered_json Signed(nlohmann::ordered_json body, const std::string& playerId,
                                  std::int64_t nonce) {
        const std::string timestamp = std::to_string(server_->Clock().NowUnixSeconds());
        const std::string nonceText = std::to_string(nonce);
        body["timestamp"] = timestamp;
        body["nonce"] = nonceText;
        body["sign"] = SignatureVerifier(ServerSettings::kDefaultSharedSecret, 0)
                           .Sign(playerId, timestamp, nonceText);
        return body;
    }

    /// A story upload body as the game builds it, signed.
    nlohmann::ordered_json StoryUpload(const std::string& playerId, const std::string& name,
                                       int chapter, int stage) {
        nlohmann::ordered_json body;
        body["playerId"] = playerId;
        body["name"] = name;
        body["mode"] = "story";
        body["chapter"] = chapter;
        body["stage"] = stage;
        return Signed(body, playerId, NextNonce());
    }

    /// A tower upload body as the game builds it, signed.
    nlohmann::ordered_json TowerUpload(const std::string& playerId, const std::string& name,
                                       int floor) {
        nlohmann::ordered_json body;
        body["playerId"] = playerId;
        body["name"] = name;
        body["mode"] = "tower";
        body["floor"] = floor;
        return Signed(body, playerId, NextNonce());
    }

    /// A fresh nonce in the game's range, different on every call.
    std::int64_t NextNonce() { return 100000 + (nonceCounter_++ % 899999); }

    QuarnServer& Server() { return *server_; }

private:
    std::unique_ptr<QuarnServer> server_;
    std::unique_ptr<httplib::Client> client_;
    std::int64_t nonceCounter_ = 0;
};

}  // namespace Quarn::Tools::Testing
