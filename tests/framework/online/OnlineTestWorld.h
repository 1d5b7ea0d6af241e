// OnlineTestWorld: a headless world with the local stand-in server, for the online tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"
#include "engine/services/HttpClient.h"
#include "engine/services/UdpClient.h"
#include "framework/clock/TimeManager.h"
#include "framework/online/NetworkManager.h"
#include "framework/online/OnlineSettings.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/singletons/SingletonWorld.h"
#include "tests/support/StepUntil.h"
#include "tools/server/QuarnServer.h"

namespace Quarn::Testing {

/// A world stepped by the headless driver, registered as the managers' world, with the local
/// server started in-process on free loopback ports, HTTP and UDP clients bound to the world's
/// main-thread queue, and online settings that point at the server. Network replies arrive on
/// worker threads, so waiting for a task steps frames until it is done (bounded in real time,
/// never sleeping).
class OnlineTestWorld {
public:
    explicit OnlineTestWorld(Tools::ServerSettings serverSettings = DefaultServerSettings())
        : scope_(world_), driver_(world_), savedSettings_(Network::OnlineSettings::Current()) {
        server_ = std::make_unique<Tools::QuarnServer>(std::move(serverSettings));
        server_->Start();
        http_ = std::make_unique<Engine::HttpClient>(world_.GetMainThreadQueue(), HttpSettings());
        udp_ = std::make_unique<Engine::UdpClient>(world_.GetMainThreadQueue());
        Network::OnlineSettings settings;
        settings.configHost = server_->BaseUrl();
        settings.timeService = server_->BaseUrl();
        settings.ntpHost = "127.0.0.1";
        settings.ntpPort = server_->NtpPort();
        settings.signingSecret = server_->Settings().sharedSecret;
        settings.cipherIv = "abcdefghijklmnop";
        Network::OnlineSettings::Install(settings);
    }

    ~OnlineTestWorld() {
        // The clients first: they hand their last results to the world's queue.
        http_.reset();
        udp_.reset();
        server_->Stop();
        Network::OnlineSettings::Install(savedSettings_);
    }

    static Tools::ServerSettings DefaultServerSettings() {
        Tools::ServerSettings settings;
        settings.quiet = true;
        settings.databasePath = ":memory:";
        return settings;
    }

    static Engine::HttpSettings HttpSettings() {
        Engine::HttpSettings settings;
        settings.timeoutSeconds = 5.0;
        settings.connectTimeoutSeconds = 2.0;
        return settings;
    }

    /// Steps frames until the task is done (at most 20 s of real time); whether it finished.
    template <class T>
    bool Finish(Engine::Task<T>& task) {
        return StepUntil([&task] { return task.IsDone(); });
    }

    /// Steps frames until the condition holds (at most 20 s of real time).
    bool StepUntil(const std::function<bool()>& condition) {
        return Testing::StepUntil(driver_, condition);
    }

    /// The game-server client as the login leaves it: the remote configuration downloaded from
    /// the configured host and the game clock set (to the device's own time, no peers), both
    /// and the client speaking through http.
    Network::NetworkManager* ReadyNetworkManager(Engine::HttpClient& http) {
        Network::S3ConfigManager* config = Network::S3ConfigManager::Instance();
        config->SetHttpClient(&http);
        Engine::Task<bool> download = config->DownloadMainConfigAsync();
        EXPECT_TRUE(Finish(download) && download.Result());

        Framework::TimeManager::Instance()->SetServerTimeEnvironment(
            Main::ServerTimeManager::Environment{});
        Engine::Task<bool> init = Framework::TimeManager::Instance()->Init();
        EXPECT_TRUE(init.IsDone() && init.Result());

        Network::NetworkManager* network = Network::NetworkManager::Instance();
        network->SetHttpClient(&http);
        return network;
    }

    Engine::World& World() { return world_; }
    Engine::HeadlessDriver& Driver() { return driver_; }
    Tools::QuarnServer& Server() { return *server_; }
    Engine::HttpClient& Http() { return *http_; }
    Engine::UdpClient& Udp() { return *udp_; }

private:
    Engine::World world_;
    Framework::SingletonWorld::Scope scope_;
    Engine::HeadlessDriver driver_;
    Network::OnlineSettings savedSettings_;
    std::unique_ptr<Tools::QuarnServer> server_;
    std::unique_ptr<Engine::HttpClient> http_;
    std::unique_ptr<Engine::UdpClient> udp_;
};

}  // namespace Quarn::Testing
