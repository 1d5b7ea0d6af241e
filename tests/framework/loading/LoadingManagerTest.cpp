// Tests of the loading icon: bus-driven show and hide, and the button's time-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/widgets/Button.h"
#include "framework/events/Dispatcher.h"
#include "framework/loading/LoadingManager.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Main {
namespace {

// Drives a loading manager with bus events in a headless world and checks when its icon is shown
// and when its button can be pressed. The fixture wires a hand-made icon and button with a
// two-second time-out, then runs one frame so the manager is listening before a test sends
// anything. Tests step the driver in frames of 1/60 s and leave a few frames of margin around each
// deadline.
constexpr float kFrame = 1.0f / 60.0f;

class LoadingManagerTest : public ::testing::Test {
protected:
    LoadingManagerTest() {
        Engine::SceneObject& root = world_.CreateObject("LoadingManager");
        manager_ = &root.AddComponent<LoadingManager>();
        Engine::SceneObject& icon = world_.CreateObject("LoadingIcon", &root);
        button_ = &icon.AddComponent<Engine::Button>();
        icon.SetActive(false);
        manager_->loadingIconObj = &icon;
        manager_->loadingObjBtn = button_;
        manager_->timeOutTime = 2.0f;
        driver_.RunFrames(1);  // starts the manager, which registers its events
    }

    void Send(const std::string& event) { bus_.Dispatch(event, Event::EventArgs{42, event}); }
    bool Locked() const { return !button_->Interactable(); }

    // Declaration order matters: the singleton scope needs the world, and the dispatcher is looked
    // up while that scope is active. Destruction runs in reverse, so the world goes last.
    Engine::World world_;
    Framework::SingletonWorld::Scope scope_{world_};
    Event::Dispatcher& bus_ = *Event::Dispatcher::Instance();
    Engine::HeadlessDriver driver_{world_, kFrame};
    LoadingManager* manager_ = nullptr;
    Engine::Button* button_ = nullptr;
};

TEST_F(LoadingManagerTest, ShowsAreNotCountedAndOneHideEndsThemAll) {
    struct Case {
        std::vector<std::string> events;
        bool shown;
        bool timingOut;
    };
    // Show, show, hide must end hidden; a counter would still stand at one there.
    const Case cases[] = {
        {{"ShowLoadingIcon"}, true, true},
        {{"ShowLoadingIcon", "ShowLoadingIcon", "HideLoadingIcon"}, false, false},
        {{"ShowLoadingIcon", "HideLoadingIcon", "ShowLoadingIcon"}, true, true},
        {{"HideLoadingIcon"}, false, false},
        {{"HideLoadingIcon", "HideLoadingIcon"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.events.size() << " events, last " << c.events.back());
        for (const std::string& event : c.events) {
            Send(event);
        }
        // No frame runs between the events and these checks, so the handlers must take effect
        // during the dispatch itself.
        EXPECT_EQ(manager_->IsShown(), c.shown);
        EXPECT_EQ(manager_->IsTimingOut(), c.timingOut);
        if (c.shown) {
            EXPECT_TRUE(Locked());
        }
        // The cases share one manager, so each ends hidden before the next begins.
        Send("HideLoadingIcon");
        driver_.RunFrames(1);
    }
}

TEST_F(LoadingManagerTest, TheButtonUnlocksAfterTheTimeOutInGameTime) {
    const struct {
        float timeScale;
        double realSeconds;  // real seconds the two seconds of game time take
    } cases[] = {{1.0f, 2.0}, {0.25f, 8.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale);
        world_.GetTime().timeScale = c.timeScale;
        Send("ShowLoadingIcon");
        // At scale 0.25, three game frames last 0.2 real seconds, so this stops at 7.8 s, or 1.95
        // s of game time. The five frames that follow reach about 2.03 s, just past the time-out.
        driver_.RunSeconds(c.realSeconds - 3 * kFrame / c.timeScale);
        EXPECT_TRUE(Locked()) << "not before the time-out";
        driver_.RunSeconds(5 * kFrame / c.timeScale);
        EXPECT_FALSE(Locked());
        EXPECT_TRUE(manager_->IsShown()) << "the time-out only unlocks the button";
        EXPECT_FALSE(manager_->IsTimingOut());
        Send("HideLoadingIcon");
    }
}

TEST_F(LoadingManagerTest, AShowDuringAPauseStaysLockedUntilTheGameRunsAgain) {
    world_.GetTime().timeScale = 0.0f;
    Send("ShowLoadingIcon");
    // Ten real seconds at scale zero add no game time, so the full two seconds are still due after
    // the pause.
    driver_.RunSeconds(10.0);
    EXPECT_TRUE(Locked());
    world_.GetTime().timeScale = 1.0f;
    driver_.RunSeconds(2.0 + 3 * kFrame);
    EXPECT_FALSE(Locked());
}

TEST_F(LoadingManagerTest, ANewShowRestartsTheTimeOutAndAHideStopsIt) {
    Send("ShowLoadingIcon");
    driver_.RunSeconds(1.5);
    Send("ShowLoadingIcon");
    // Three seconds have now passed since the first show but only 1.5 since the second, so a
    // surviving first timer would have unlocked the button.
    driver_.RunSeconds(1.5);
    EXPECT_TRUE(Locked()) << "the second show started its own two seconds";
    driver_.RunSeconds(0.5 + 3 * kFrame);
    EXPECT_FALSE(Locked());

    Send("ShowLoadingIcon");
    EXPECT_TRUE(Locked()) << "every show locks the button again";
    Send("HideLoadingIcon");
    // Three seconds exceed the time-out, which shows that the hide cancelled it and did not itself
    // unlock the button.
    driver_.RunSeconds(3.0);
    EXPECT_TRUE(Locked()) << "a stopped time-out never unlocks";
    EXPECT_FALSE(manager_->IsShown());
}

TEST_F(LoadingManagerTest, ADestroyedManagerNoLongerHearsTheBus) {
    manager_->GetSceneObject().Destroy();
    // The count is read after a frame has processed the destruction, and zero is expected because
    // this fixture adds no listener of its own.
    driver_.RunFrames(1);
    EXPECT_EQ(bus_.HandlerCount("ShowLoadingIcon"), 0u);
    EXPECT_NO_THROW(Send("ShowLoadingIcon"));
}

}  // namespace
}  // namespace Quarn::Main
