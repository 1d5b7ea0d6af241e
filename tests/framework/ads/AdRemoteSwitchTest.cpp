// The remote configuration's advertisement switch, read from a configuration file on disk.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/HttpClient.h"
#include "framework/online/OnlineSettings.h"
#include "framework/online/S3ConfigManager.h"
#include "tests/framework/ads/AdFixture.h"

namespace Quarn::Main {
namespace {

using Strings = std::vector<std::string>;

// Checks that the ad_enable value of a downloaded configuration decides whether a ShowAD request
// plays an advertisement or gives the reward directly. The fixture points the process-wide online
// settings at a folder on disk and hands the shared configuration manager an HTTP client that may
// read file URLs; its destructor undoes both. A test calls UseRemoteConfig before
// InitializeService and ShowAD, so the switch is in place when the request arrives.
class AdRemoteSwitchTest : public Testing::AdFixture {
protected:
    AdRemoteSwitchTest() : savedSettings_(Network::OnlineSettings::Current()) {
        std::filesystem::create_directories(folder_ / "config");
        Network::OnlineSettings settings = savedSettings_;
        settings.configHost = "file://" + (folder_ / "config").string();
        Network::OnlineSettings::Install(settings);
        Engine::HttpSettings readsFiles;
        readsFiles.allowFileUrls = true;
        http_ = std::make_unique<Engine::HttpClient>(world_.GetMainThreadQueue(), readsFiles);
        config_ = Network::S3ConfigManager::Instance();
        config_->SetHttpClient(http_.get());
        config_->SetAppVersion("1.0.0");
    }
    ~AdRemoteSwitchTest() override {
        // The manager was given a raw pointer to the client, so it is cleared before the client is
        // destroyed.
        config_->SetHttpClient(nullptr);
        http_.reset();
        Network::OnlineSettings::Install(savedSettings_);
    }

    /// Serves a configuration text and downloads it (the answer comes from a worker thread, so
    /// frames are stepped until it is in, bounded in real time).
    void UseRemoteConfig(const std::string& text) {
        std::ofstream(folder_ / "config" / "server.config") << text;
        Engine::Task<bool> download = config_->DownloadMainConfigAsync();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!download.IsDone() && std::chrono::steady_clock::now() < deadline) {
            Frame();
        }
        // The loop also ends at the deadline, so completion is checked before the result is read.
        ASSERT_TRUE(download.IsDone());
        ASSERT_TRUE(download.Result());
    }

    Network::OnlineSettings savedSettings_;
    std::unique_ptr<Engine::HttpClient> http_;
    Network::S3ConfigManager* config_ = nullptr;
};

TEST_F(AdRemoteSwitchTest, AdvertisementsSwitchedOffGiveTheRewardAtOnce) {
    UseRemoteConfig(R"({"ad_enable": 0})");
    ASSERT_FALSE(config_->GetMainConfig()->ad_enable());
    InitializeService();
    ShowAD("asker");
    // The log is complete before a frame has run: the asker's callback comes first, then the
    // OnADFinished event.
    EXPECT_EQ(log_, (Strings{"asker", "OnADFinished"}));
    // A request without a callback still raises OnADFinished, which adds exactly one entry.
    Bus().Dispatch("ShowAD", Event::EventArgs{});
    EXPECT_EQ(log_, (Strings{"asker", "OnADFinished", "OnADFinished"}));
    Frames(3);
    EXPECT_EQ(Ads().LoadsStarted(), 0);
    EXPECT_TRUE(sink_.EventsOf("events").empty());
    EXPECT_TRUE(toasts_.toasts.empty());
}

TEST_F(AdRemoteSwitchTest, AdvertisementsSwitchedOnAreShown) {
    UseRemoteConfig(R"({"ad_enable": 1})");
    InitializeService();
    ShowAD("asker");
    EXPECT_TRUE(log_.empty());
    Frames(2);
    // With a played advertisement the order is the reverse of the switched-off case: the event
    // precedes the asker's callback.
    EXPECT_EQ(log_, (Strings{"OnADFinished", "asker"}));
    EXPECT_EQ(Ads().LoadsStarted(), 2);
}

}  // namespace
}  // namespace Quarn::Main
