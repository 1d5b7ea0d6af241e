// What the game-server client puts on the wire, byte for byte: the request targets with their
// query strings, the JSON bodies in field order and the signed texts, recorded by a bare HTTP
// peer on 127.0.0.1 that checks nothing (so the stand-in server's own reading cannot hide a
// difference).
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "content/scenes/SaveKeeperWiring.h"
#include "engine/core/Hex.h"
#include "engine/services/Crypto.h"
#include "engine/services/Preferences.h"
#include "framework/clock/TimeManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/AppPreferences.h"
#include "framework/online/NetworkManager.h"
#include "framework/online/OnlineSettings.h"
#include "framework/online/S3ConfigManager.h"
#include "tests/framework/online/OnlineTestWorld.h"

namespace Quarn::Network {
namespace {

// A token and a player id whose escaped forms differ from their raw text.
constexpr const char* kToken = "tok/en+1=2";
constexpr const char* kPlayerId = "p:1/a";

/// An HTTP peer that records every request as it arrived and answers each game-server path
/// with a fixed reply of the right shape; it serves the remote configuration too, so the client
/// takes its server address and token from it.
class WireRecorder {
public:
    struct Request {
        std::string method;
        std::string target;
        std::string contentType;
        std::string body;
    };

    WireRecorder() {
        http_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Answer(req, res);
        });
        http_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Answer(req, res);
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        // The socket listens once bound: requests wait in its queue until the thread accepts.
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    ~WireRecorder() {
        http_.stop();
        thread_.join();
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    /// The game-server requests received so far (the configuration download left out).
    std::vector<Request> Requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t Count() const {
        const std::lock_guard lock(mutex_);
        return requests_.size();
    }

private:
    void Answer(const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/server.config") {
            const nlohmann::json config = {{"server_url", BaseUrl()}, {"nginx_token", kToken}};
            res.set_content(config.dump(), "application/json");
            return;
        }
        static const std::map<std::string, std::string> replies = {
            {"/api/ban/check", R"({"success":true,"message":"ok","reason":""})"},
            {"/api/leaderboard/full/story", R"({"list":[],"selfData":{"rank":0}})"},
            {"/api/leaderboard/full/tower", R"({"list":[],"selfData":{"rank":0}})"},
            {"/api/save/backup", R"({"status":"SUCCESS","message":"","transfer_code":"K7PQ2XMA"})"},
            {"/api/save/redeem", R"({"status":"INVALID_CODE","user_guid":"","save_data":""})"},
        };
        const auto reply = replies.find(req.path);
        res.set_content(reply != replies.end() ? reply->second : R"({"status":"SUCCESS"})",
                        "application/json");
        const std::lock_guard lock(mutex_);
        requests_.push_back(
            {req.method, req.target, req.get_header_value("Content-Type"), req.body});
    }

    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

class NetworkWireTest : public ::testing::Test {
protected:
    NetworkWireTest()
        : folder_(std::filesystem::temp_directory_path() /
                  ("quarn-wire-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          preferences_((std::filesystem::create_directories(folder_), folder_ / "prefs.db")),
          prefsOverride_(preferences_) {
        OnlineSettings settings = OnlineSettings::Current();
        settings.configHost = recorder_.BaseUrl();
        OnlineSettings::Install(settings);

        network_ = online_.ReadyNetworkManager(online_.Http());

        auto& keeper = online_.World().CreateObject("Keeper").AddComponent<Common::GameSaveManager>(
            Content::AppSaveKeeperServices(&preferences_));
        keeper.InitSave();
        keeper.SaveData()->UserID.SetValue(kPlayerId);
        keeper.SaveData()->PlayerName.SetValue("Mira");
    }

    ~NetworkWireTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The one request that call makes (counted from before the call: the request may arrive
    // before the call returns).
    WireRecorder::Request Sent(const std::function<void()>& call) {
        const std::size_t before = recorder_.Count();
        call();
        EXPECT_TRUE(online_.StepUntil([&] { return recorder_.Count() > before; }));
        const auto requests = recorder_.Requests();
        return requests.empty() ? WireRecorder::Request{} : requests.back();
    }

    // Checks the signature fields of a signed body against the texts they must be made of, and
    // gives the body with them replaced by "T", "N" and "S", to compare the rest exactly.
    std::string CheckSignature(const std::string& body) {
        const nlohmann::ordered_json json = nlohmann::ordered_json::parse(body);
        const std::string timestamp = json.at("timestamp");
        const std::string nonce = json.at("nonce");
        const std::string sign = json.at("sign");
        long long seconds = 0;
        const auto [end, code] =
            std::from_chars(timestamp.data(), timestamp.data() + timestamp.size(), seconds);
        EXPECT_TRUE(code == std::errc{} && end == timestamp.data() + timestamp.size()) << timestamp;
        EXPECT_LE(std::llabs(seconds - Framework::TimeManager::Instance()->GetCurrentTimestamp()),
                  60);
        const int nonceValue = std::stoi(nonce);
        EXPECT_GE(nonceValue, 100000);
        EXPECT_LE(nonceValue, 999998);
        EXPECT_EQ(nonce.size(), 6u);
        // The signed text is the id, the timestamp and the nonce joined by bars, keyed with the
        // shared secret's bytes, written as 64 lower-case hex digits.
        const std::string message = std::string(kPlayerId) + "|" + timestamp + "|" + nonce;
        const auto digest = Engine::Crypto::HmacSha256(
            Engine::Crypto::BytesOf(OnlineSettings::Current().signingSecret),
            Engine::Crypto::BytesOf(message));
        EXPECT_EQ(sign, Engine::Hex::Encode(digest, Engine::Hex::Case::Lower));
        EXPECT_EQ(sign.size(), 64u);

        std::string rest = body;
        const std::pair<std::string, const char*> fields[] = {
            {timestamp, "T"}, {nonce, "N"}, {sign, "S"}};
        for (const auto& [text, stand] : fields) {
            const std::size_t at = rest.find("\"" + text + "\"");
            if (at != std::string::npos) {
                rest.replace(at + 1, text.size(), stand);
            }
        }
        return rest;
    }

    WireRecorder recorder_;
    Testing::OnlineTestWorld online_;
    std::filesystem::path folder_;
    Engine::Preferences preferences_;
    AppPreferences::Override prefsOverride_;
    NetworkManager* network_ = nullptr;
};

TEST_F(NetworkWireTest, GetsCarryTheTokenAndTheBoardIdUnescapedAndTheBanValuesEscaped) {
    struct Case {
        std::function<void()> call;
        std::string target;
    };
    const Case cases[] = {
        {[&] { network_->GetStoryLeaderboard(nullptr); },
         "/api/leaderboard/full/story?playerId=p:1/a&token=tok/en+1=2"},
        {[&] { network_->GetTowerLeaderboard(nullptr); },
         "/api/leaderboard/full/tower?playerId=p:1/a&token=tok/en+1=2"},
        {[&] { network_->CheckBanStatusAsync("u 1/é", "d&2").Detach(); },
         "/api/ban/check?user_guid=u%201%2F%C3%A9&device_code=d%262&token=tok/en+1=2"},
        {[&] { network_->CheckBanStatusAsync("", "").Detach(); },
         "/api/ban/check?token=tok/en+1=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const WireRecorder::Request sent = Sent(c.call);
        EXPECT_EQ(sent.method, "GET");
        EXPECT_EQ(sent.target, c.target);
        EXPECT_TRUE(sent.body.empty());
    }
}

TEST_F(NetworkWireTest, SignedPostsCarryTheTokenAndTheFieldsInOrder) {
    struct Case {
        std::function<void()> call;
        std::string target;
        std::string body;
    };
    const Case cases[] = {
        {[&] { network_->UploadStoryProgress(3, 12, nullptr); },
         "/api/leaderboard/upload?token=tok/en+1=2",
         R"({"playerId":"p:1/a","name":"Mira","mode":"story","chapter":3,"stage":12,)"
         R"("timestamp":"T","nonce":"N","sign":"S"})"},
        {[&] { network_->UploadTowerProgress(9, nullptr); },
         "/api/leaderboard/upload?token=tok/en+1=2",
         R"({"playerId":"p:1/a","name":"Mira","mode":"tower","floor":9,)"
         R"("timestamp":"T","nonce":"N","sign":"S"})"},
        {[&] { network_->RenamePlayer("Mira Two", nullptr); },
         "/api/leaderboard/rename?token=tok/en+1=2",
         R"({"playerId":"p:1/a","newName":"Mira Two","timestamp":"T","nonce":"N","sign":"S"})"},
        {[&] { network_->SendDiscordMessage("hello", "report"); }, "/api/discord?token=tok/en+1=2",
         R"({"playerId":"p:1/a","message":"hello","channel":"report",)"
         R"("timestamp":"T","nonce":"N","sign":"S"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const WireRecorder::Request sent = Sent(c.call);
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.target, c.target);
        EXPECT_EQ(sent.contentType, "application/json");
        EXPECT_EQ(CheckSignature(sent.body), c.body);
    }
}

TEST_F(NetworkWireTest, BackupAndRedeemCarryNoToken) {
    const WireRecorder::Request backup =
        Sent([&] { network_->BackupSaveData("account-1", "{}", "device-1", nullptr, nullptr); });
    EXPECT_EQ(backup.target, "/api/save/backup");
    EXPECT_EQ(backup.body,
              R"({"user_guid":"account-1","save_data":"{}","device_code":"device-1"})");
    const WireRecorder::Request redeem =
        Sent([&] { network_->RedeemTransferCode("K7PQ2XMA", "device-2", nullptr, nullptr); });
    EXPECT_EQ(redeem.target, "/api/save/redeem");
    EXPECT_EQ(redeem.body, R"({"transfer_code":"K7PQ2XMA","new_device_code":"device-2"})");
}

}  // namespace
}  // namespace Quarn::Network
