// Tests of the operator-message relay against the local game server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Preferences.h"
#include "framework/clock/TimeManager.h"
#include "framework/events/Dispatcher.h"
#include "framework/notifier/DiscordNotifier.h"
#include "framework/online/AppPreferences.h"
#include "framework/online/NetworkManager.h"
#include "framework/online/S3ConfigManager.h"
#include "tests/framework/online/OnlineTestWorld.h"
#include "tools/server/ChatRelayStore.h"

namespace Quarn::Notifier {
namespace {

namespace fs = std::filesystem;

// Follows a text dispatched on the event bus through the notifier component and the network
// manager to the local server's chat relay, whose stored entries are then read back. The fixture
// gives each test its own world, preferences folder and HTTP client, and hands that client to
// singletons that outlive the test. A test dispatches its events, calls Drain and only then looks
// at the channels; without Drain an empty channel could just mean that a post is still on its way.
class DiscordNotifierTest : public ::testing::Test {
protected:
    // The comma expression creates the folder before the preferences database in it is opened.
    // Process id plus counter keeps the folder apart from those of parallel runs and of earlier
    // tests in this process.
    DiscordNotifierTest()
        : folder_(fs::temp_directory_path() /
                  ("quarn-notifier-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))),
          preferences_((fs::create_directories(folder_), folder_ / "prefs.db")),
          prefsOverride_(preferences_) {
        // One worker: posts reach the server in the order they were made, so once a marker
        // posted last has arrived, everything posted before it has too.
        Engine::HttpSettings serial = Testing::OnlineTestWorld::HttpSettings();
        serial.workerThreads = 1;
        http_.emplace(online_.World().GetMainThreadQueue(), serial);

        Network::S3ConfigManager* config = Network::S3ConfigManager::Instance();
        config->SetHttpClient(&*http_);
        Engine::Task<bool> download = config->DownloadMainConfigAsync();
        // The && reads the result only once the task has finished.
        EXPECT_TRUE(online_.Finish(download) && download.Result());

        Main::ServerTimeManager::Environment clock;  // no peers: the device's time
        Framework::TimeManager::Instance()->SetServerTimeEnvironment(clock);
        Engine::Task<bool> init = Framework::TimeManager::Instance()->Init();
        // No frames are run here, so Init has to be complete by the time it returns.
        EXPECT_TRUE(init.IsDone() && init.Result());

        network_ = Network::NetworkManager::Instance();
        network_->SetHttpClient(&*http_);

        notifier_ =
            &online_.World().CreateObject("DiscordNotifier").AddComponent<DiscordNotifier>();
        // One frame passes before the test body, so the component's first-frame work is done
        // before any event is dispatched.
        online_.Driver().RunFrames(1);
    }

    ~DiscordNotifierTest() override {
        // The client goes first, while the world whose main-thread queue it was given still
        // stands. The error code keeps a failed removal from throwing out of the destructor.
        http_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    Tools::ChatRelayStore& Relay() { return online_.Server().ChatRelay(); }

    /// Posts a marker directly and waits for it: afterwards every earlier post has arrived.
    void Drain() {
        network_->SendDiscordMessage("marker", "dev");
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(online_.StepUntil([this] {
            for (const auto& entry : Relay().List("dev")) {
                if (entry.message == "marker") {
                    return true;
                }
            }
            return false;
        }));
    }

    // Leaves out Drain's marker so that "dev" can be compared like the other channels. A test
    // therefore can't use "marker" as a text of its own.
    std::vector<std::string> Messages(const std::string& channel) {
        std::vector<std::string> texts;
        for (const auto& entry : Relay().List(channel)) {
            if (entry.message != "marker") {
                texts.push_back(entry.message);
            }
        }
        return texts;
    }

    static inline int next_ = 0;
    // Declared before the client and the preferences, so it is destroyed after them.
    Testing::OnlineTestWorld online_;
    fs::path folder_;
    Engine::Preferences preferences_;
    Network::AppPreferences::Override prefsOverride_;
    // Optional because it is built in the constructor body, once the settings are adjusted, and
    // dropped early in the destructor.
    std::optional<Engine::HttpClient> http_;
    Network::NetworkManager* network_ = nullptr;
    DiscordNotifier* notifier_ = nullptr;
    Event::Dispatcher& bus_ = *Event::Dispatcher::Instance();
};

TEST_F(DiscordNotifierTest, EachEventIsPostedOnceToItsChannel) {
    struct Case {
        const char* event;
        const char* channel;
        std::string text;
    };
    // The report text holds a backslash followed by the letter n, not a line break, and has to
    // arrive with both characters unchanged.
    const Case cases[] = {
        {"NotifyDiscord_DEV", "dev", "dev note"},
        {"NotifyDiscord_Report", "report", "[Report][Spam] Ro(p-1);Msg:line one\\nline two"},
        {"NotifyDiscord_Transfer", "transfer", "Player Ro(p-1) transfer to new device"},
        {"NotifyDiscord_Error", "error", "Gold Error. Gold: -5, UserID: p-1, Name: Ro"},
    };
    for (const Case& c : cases) {
        bus_.Dispatch(c.event, Event::EventArgs{c.text, std::string("ignored second")});
    }
    Drain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Comparing the whole list catches a lost post, a doubled one and the second argument
        // being sent as well.
        EXPECT_EQ(Messages(c.channel), std::vector<std::string>{c.text});
        EXPECT_EQ(Relay().List(c.channel)[0].playerId, network_->UserID())
            << "before a save is loaded the network id speaks";
    }
}

TEST_F(DiscordNotifierTest, APayloadThatIsNoTextPostsNothing) {
    // Covers no argument at all, two numeric types, an any without a value, and a text that stands
    // only in second place.
    const std::vector<Event::EventArgs> payloads = {
        {}, {42}, {3.5}, {std::any()}, {42, std::string("second is not read")}};
    for (const Event::EventArgs& payload : payloads) {
        Event::EventArgs args = payload;
        bus_.Dispatch("NotifyDiscord_Error", args);
        bus_.Dispatch("NotifyDiscord_Report", args);
    }
    Drain();
    EXPECT_TRUE(Messages("error").empty());
    EXPECT_TRUE(Messages("report").empty());
}

TEST_F(DiscordNotifierTest, ADestroyedNotifierRelaysNothing) {
    notifier_->GetSceneObject().Destroy();
    // The frame gives the world the chance to carry out the destruction before the handlers are
    // counted.
    online_.Driver().RunFrames(1);
    for (const char* event : {"NotifyDiscord_DEV", "NotifyDiscord_Report", "NotifyDiscord_Transfer",
                              "NotifyDiscord_Error"}) {
        // The count shows that the handlers are gone; the dispatch after it shows that nothing
        // else relays the event.
        EXPECT_EQ(bus_.HandlerCount(event), 0u) << event;
        bus_.Dispatch(event, Event::EventArgs{std::string("lost")});
    }
    Drain();
    for (const char* channel : {"dev", "report", "transfer", "error"}) {
        EXPECT_TRUE(Messages(channel).empty()) << channel;
    }
}

}  // namespace
}  // namespace Quarn::Notifier
