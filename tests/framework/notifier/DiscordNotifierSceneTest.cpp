// Tests of the operator-message relay of the whole app across its scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "framework/clock/TimeManager.h"
#include "framework/events/Dispatcher.h"
#include "framework/notifier/DiscordNotifier.h"
#include "framework/online/OnlineSettings.h"
#include "framework/online/S3ConfigManager.h"
#include "tests/app/AppFixture.h"
#include "tests/framework/online/OnlineTestWorld.h"
#include "tests/support/StepUntil.h"
#include "tools/server/ChatRelayStore.h"
#include "tools/server/QuarnServer.h"

namespace Quarn::Notifier {
namespace {

/// The real app (start scene, app root, its scene flow) against the local server on loopback.
/// The login screen is replaced by an empty scene, so no login step runs; the test does the
/// first step's work (the remote configuration) itself.
class DiscordNotifierSceneTest : public Testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        savedSettings_ = Network::OnlineSettings::Current();
        server_ =
            std::make_unique<Tools::QuarnServer>(Testing::OnlineTestWorld::DefaultServerSettings());
        server_->Start();
        Network::OnlineSettings settings = savedSettings_;
        settings.configHost = server_->BaseUrl();
        settings.timeService = server_->BaseUrl();
        settings.signingSecret = server_->Settings().sharedSecret;
        Network::OnlineSettings::Install(settings);
    }
    void TearDown() override {
        AppFixture::TearDown();
        server_->Stop();
        Network::OnlineSettings::Install(savedSettings_);
    }

    /// Steps frames until the condition holds; network replies arrive on worker threads, so the
    /// bound is real time (20 s), never a sleep.
    bool StepUntil(const std::function<bool()>& condition) {
        return Testing::StepUntil(*driver, condition);
    }

    /// Starts the app and runs until "Login" has replaced "Init", with the remote configuration
    /// read and the game clock set, as the first login steps leave them.
    void StartToLogin() {
        Build();
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        ASSERT_EQ(World().GetSceneManager().GetSceneByName("Init"), nullptr);
        Engine::Task<bool> download =
            Network::S3ConfigManager::Instance()->DownloadMainConfigAsync();
        ASSERT_TRUE(StepUntil([&] { return download.IsDone(); }));
        ASSERT_TRUE(download.Result());
        Main::ServerTimeManager::Environment clock;  // no peers: the device's time
        Framework::TimeManager::Instance()->SetServerTimeEnvironment(clock);
        Engine::Task<bool> init = Framework::TimeManager::Instance()->Init();
        ASSERT_TRUE(init.IsDone() && init.Result());
    }

    std::vector<std::string> Messages(const std::string& channel) {
        std::vector<std::string> texts;
        for (const auto& entry : server_->ChatRelay().List(channel)) {
            texts.push_back(entry.message);
        }
        return texts;
    }

    /// Sends one operator message on the bus and waits until the server has it.
    void SendAndAwait(const char* event, const std::string& channel, const std::string& text) {
        Event::Dispatcher::Instance()->Dispatch(event, Event::EventArgs{text});
        EXPECT_TRUE(StepUntil([&] {
            const auto texts = Messages(channel);
            return std::find(texts.begin(), texts.end(), text) != texts.end();
        })) << text
            << " did not reach the server";
    }

    Network::OnlineSettings savedSettings_;
    std::unique_ptr<Tools::QuarnServer> server_;
};

TEST_F(DiscordNotifierSceneTest, MessagesAreRelayedAfterLoginReplacedTheStartSceneAndInTheLobby) {
    StartToLogin();
    ASSERT_TRUE(DiscordNotifier::IsExist()) << "the start scene's notifier outlives it";
    EXPECT_EQ(Event::Dispatcher::Instance()->HandlerCount("NotifyDiscord_Error"), 1u);
    SendAndAwait("NotifyDiscord_Error", "error", "in login");

    World().GetSceneManager().LoadScene("Lobby");
    ASSERT_TRUE(RunUntilScene("Lobby"));
    driver->RunFrames(1);
    SendAndAwait("NotifyDiscord_Report", "report", "in lobby");
    SendAndAwait("NotifyDiscord_Error", "error", "in lobby");

    EXPECT_EQ(Messages("error"), (std::vector<std::string>{"in login", "in lobby"}))
        << "each message posted once";
    EXPECT_EQ(Messages("report"), std::vector<std::string>{"in lobby"});
}

TEST_F(DiscordNotifierSceneTest, AStartSceneLoadedAgainDoesNotDoubleThePosts) {
    StartToLogin();
    World().GetSceneManager().RegisterScene("Init", [](Engine::Scene& scene) {
        scene.CreateObject("DiscordNotifier").AddComponent<DiscordNotifier>();
    });
    World().GetSceneManager().LoadScene("Init");
    ASSERT_TRUE(RunUntilScene("Init"));
    driver->RunFrames(2);
    for (const char* event : {"NotifyDiscord_DEV", "NotifyDiscord_Report", "NotifyDiscord_Transfer",
                              "NotifyDiscord_Error"}) {
        EXPECT_EQ(Event::Dispatcher::Instance()->HandlerCount(event), 1u) << event;
    }
    SendAndAwait("NotifyDiscord_Transfer", "transfer", "once");
    EXPECT_EQ(Messages("transfer"), std::vector<std::string>{"once"});
}

}  // namespace
}  // namespace Quarn::Notifier
