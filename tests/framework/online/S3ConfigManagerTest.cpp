// The remote configuration downloaded from the local configuration host.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "framework/online/S3ConfigManager.h"
#include "tests/framework/online/OnlineTestWorld.h"

namespace Quarn::Network {
namespace {

namespace fs = std::filesystem;

// A configuration folder of its own, so each test can write the files the host serves.
class ConfigFolder {
public:
    // The process id separates parallel runs and the counter separates folders within one run, for
    // example names ending in "-0" and "-1".
    ConfigFolder()
        : path_(fs::temp_directory_path() /
                ("quarn-config-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        fs::create_directories(path_);
    }
    ~ConfigFolder() { fs::remove_all(path_); }
    // Overwrites an existing file and closes it before returning, so a download started afterwards
    // finds the complete new text.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    void Remove(const std::string& name) const { fs::remove(path_ / name); }
    std::string Path() const { return path_.string(); }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

// Keeps the quiet, in-memory defaults and changes only the folder the configuration is served
// from.
Tools::ServerSettings ServingFrom(const ConfigFolder& folder) {
    Tools::ServerSettings settings = Testing::OnlineTestWorld::DefaultServerSettings();
    settings.configDir = folder.Path();
    return settings;
}

// Runs the manager against an in-process server whose files each test rewrites between downloads.
// The manager is a singleton of the test world and speaks through that world's HTTP client.
class S3ConfigManagerTest : public ::testing::Test {
protected:
    S3ConfigManagerTest() : online_(ServingFrom(folder_)) {
        manager_ = S3ConfigManager::Instance();
        manager_->SetHttpClient(&online_.Http());
        // The version decides which of the version blocks in a configuration apply.
        manager_->SetAppVersion("1.2.0");
    }

    // Steps frames until the reply has been handled, then gives the manager's own verdict; a false
    // result is a valid outcome that some tests expect.
    bool Download() {
        Engine::Task<bool> download = manager_->DownloadMainConfigAsync();
        EXPECT_TRUE(online_.Finish(download));
        return download.Result();
    }

    // Must stay above the world: the server is built from this folder's path, and destruction in
    // reverse order stops the server before the folder is deleted.
    ConfigFolder folder_;
    Testing::OnlineTestWorld online_;
    S3ConfigManager* manager_ = nullptr;
};

TEST_F(S3ConfigManagerTest, ReadsTheFileWithItsBlocksAndTheGiftFileItNames) {
    // The host fills in the double-brace placeholders while serving. For version 1.2.0 on this
    // platform block, ad_enable goes from 1 to 0 and switch_off from "a" to "b", while the 1.3
    // block does not apply and unlock_all stays off.
    folder_.Write("server.config", R"({
        "server_url": "{{server_url}}", "nginx_token": "{{token}}",
        "gift_url": "{{server_url}}/gift.json", "ad_enable": 1, "switch_off": ["a"],
        "Android": {"ad_enable": 0},
        "1.2": {"version_type": "specified_only", "switch_off": ["b"]},
        "1.3": {"version_type": "specified_and_above", "unlock_all": 1}})");
    folder_.Write("gift.json", R"({"gift":[{"gift_id":"g1","player_ids":["av8d"],
        "rewards":{"Currency_Gem":100},"msg":"Hello"}]})");
    // Searching backwards from position 0 tests for a prefix; what follows "t=" is left open.
    EXPECT_EQ(manager_->MainConfigUrl().rfind(online_.Server().BaseUrl() + "/server.config?t=", 0),
              0u);
    ASSERT_TRUE(Download());
    const MainConfig* config = manager_->GetMainConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->server_url(), online_.Server().BaseUrl());
    EXPECT_EQ(config->nginx_token(), online_.Server().Settings().token);
    EXPECT_FALSE(config->ad_enable());
    // The block's list replaces the general one; the two are not joined.
    EXPECT_EQ(config->switch_off(), std::vector<std::string>{"b"});
    EXPECT_FALSE(config->unlock_all());
    ASSERT_NE(manager_->GetGiftConfig(), nullptr);
    ASSERT_EQ(manager_->GetGiftConfig()->gifts.size(), 1u);
    EXPECT_EQ(manager_->GetGiftConfig()->gifts[0].rewards.at("Currency_Gem"), 100);
}

TEST_F(S3ConfigManagerTest, AFailedDownloadKeepsTheLastGoodConfiguration) {
    folder_.Write("server.config",
                  R"({"server_url":"first","gift_url":"{{server_url}}/gift.json"})");
    folder_.Write("gift.json", R"({"gift":[{"gift_id":"g1","rewards":{}}]})");
    ASSERT_TRUE(Download());
    const std::string url = manager_->MainConfigUrl();

    Engine::LogCapture log;
    // The platform block is a number instead of an object, which refuses the whole file, so the
    // readable "second" must not be taken over either.
    folder_.Write("server.config", R"({"server_url":"second","Android":7})");
    EXPECT_FALSE(Download());
    EXPECT_EQ(manager_->GetMainConfig()->server_url(), "first");

    // The second kind of failure: the host now answers 404 instead of serving a bad file.
    folder_.Remove("server.config");
    EXPECT_FALSE(Download());
    EXPECT_TRUE(log.Contains("Failed to download config. Status: 404"));
    EXPECT_EQ(manager_->GetMainConfig()->server_url(), "first");
    EXPECT_EQ(manager_->MainConfigUrl(), url);  // a retry asks the same address
}

TEST_F(S3ConfigManagerTest, AGiftFileThatFailsLeavesTheGiftsAndStillSucceeds) {
    folder_.Write("server.config", R"({"gift_url":"{{server_url}}/gift.json"})");
    folder_.Write("gift.json", R"({"gift":[{"gift_id":"kept","rewards":{}}]})");
    ASSERT_TRUE(Download());
    // The first text is valid JSON, but its gift has no "rewards", which is required even when
    // empty, as in the "kept" gift. The second is not JSON at all.
    for (const char* broken : {R"({"gift":[{"gift_id":"lost"}]})", "not json"}) {
        folder_.Write("gift.json", broken);
        // The result reports on the main configuration; a failing gift file does not turn it
        // false.
        EXPECT_TRUE(Download());
        ASSERT_EQ(manager_->GetGiftConfig()->gifts.size(), 1u);
        EXPECT_EQ(manager_->GetGiftConfig()->gifts[0].gift_id, "kept");
    }
    folder_.Remove("gift.json");
    EXPECT_TRUE(Download());
    EXPECT_EQ(manager_->GetGiftConfig()->gifts[0].gift_id, "kept");
}

TEST_F(S3ConfigManagerTest, ASilentHostFailsAfterTheTransportTimeOutInsteadOfHanging) {
    // A peer that takes the connection and never answers.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The zeroed port asks the system for a free one, which is read back after binding.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Listening without ever accepting is enough: the system completes the connection itself, so
    // the client gets through and then waits for a reply.
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    // Needs no restoring here, since the test world reinstalls the settings it saved when it is
    // destroyed.
    Network::OnlineSettings settings = Network::OnlineSettings::Current();
    settings.configHost = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    Network::OnlineSettings::Install(settings);
    // Drops the current manager and runs a frame so that the removal takes effect; the next
    // Instance call then gives a new one without a configuration.
    S3ConfigManager::Instance()->GetSceneObject().Destroy();
    online_.Driver().RunFrames(1);
    manager_ = S3ConfigManager::Instance();
    Engine::HttpSettings quick = Testing::OnlineTestWorld::HttpSettings();
    // Half a second instead of five keeps the test short and well inside the 20 seconds that
    // Finish allows.
    quick.timeoutSeconds = 0.5;
    Engine::HttpClient http(online_.World().GetMainThreadQueue(), quick);
    manager_->SetHttpClient(&http);
    EXPECT_FALSE(Download());
    // Nothing was downloaded before, so there is no last good configuration to keep and the
    // pointer stays null.
    EXPECT_EQ(manager_->GetMainConfig(), nullptr);
    ::close(listener);
}

}  // namespace
}  // namespace Quarn::Network
