// System unlocking: the announcement queue, the unlock panel's record and follow-ups, the lock
// overlays.
#include <gtest/gtest.h>

#include "LobbyFixture.h"
#include "framework/events/BusEvents.h"
#include "lobby/unlock/SystemUnlocker.h"
#include "lobby/unlock/UILock.h"
#include "lobby/unlock/UnlockEvents.h"
#include "lobby/unlock/UnlockPanel.h"

namespace Quarn::Testing {
namespace {

using Lobby::UnlockSys;

// Follows a system unlock from the queue to the panel and on to the lock overlay. The unlocker
// takes queued systems and sends "UnlockSys" for one at a time; the test then plays the hub by
// calling Announce. Closing the panel sends "UnlockNext", which lets the unlocker go on to the
// next system. Results are read from the recorded events and from the save's SystemLock entries.
// Opening, closing and queue steps are spread over frames, so the tests run some before they
// check.
class SystemUnlockTest : public LobbyFixture {
protected:
    SystemUnlockTest() {
        for (const char* name : {"UnlockSys", "UnlockNext", "Tutorial_GoldUpgrade"}) {
            Listen(name);
        }
        World().CreateObject("Unlocker").AddComponent<Lobby::SystemUnlocker>();
        Engine::SceneObject& panelObject = World().CreateObject("UnlockPanel");
        // Made inactive before the component is added, so the panel begins closed.
        panelObject.SetActive(false);
        panel_ = &panelObject.AddComponent<Lobby::UnlockPanel>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            World().Step(1.0f / 60.0f);
        }
    }
    /// What the hub does with an "UnlockSys": set up, then open.
    void Announce(UnlockSys system) {
        panel_->Setup(system);
        panel_->OpenPanel();
    }
    Lobby::UnlockPanel& Panel() { return *panel_; }

private:
    Lobby::UnlockPanel* panel_ = nullptr;
};

TEST_F(SystemUnlockTest, QueuedSystemsAreAnnouncedOneAtATimeAfterEachClose) {
    for (UnlockSys system : {UnlockSys::Store, UnlockSys::Quest, UnlockSys::Challenge}) {
        Quarn::Bus::Send<Quarn::Bus::UnlockSysQueue>(system);
    }
    Frames(3);
    // Three systems wait, but one announcement is out and holds the lock until its panel closes.
    ASSERT_EQ(CountOf("UnlockSys"), 1);
    EXPECT_EQ(CountOf("UpdateRedDot", "Store"), 1);
    EXPECT_TRUE(Lobby::SystemUnlocker::Instance()->IsLock());

    Announce(UnlockSys::Store);
    Frames(5);
    EXPECT_EQ(Save().SystemLock.GetValueOrDefault("Store"), 1);
    Panel().OnClickNext();  // no lock symbol registered: closes without the flight
    Frames(10);
    EXPECT_EQ(CountOf("UnlockNext"), 1);
    // The second announcement follows from the close alone; the test sends nothing for it.
    EXPECT_EQ(CountOf("UnlockSys"), 2);
    EXPECT_EQ(CountOf("UpdateRedDot", "Quest"), 1);
    // Store and Quest have been announced, which leaves Challenge waiting.
    EXPECT_FALSE(Lobby::SystemUnlocker::Instance()->IsQueueEmpty());
}

TEST_F(SystemUnlockTest, FastSystemsAreRecordedAndCloseAtOnceWithoutText) {
    Announce(UnlockSys::Rank);
    // No OnClickNext here: a fast system has to close by itself within these frames.
    Frames(10);
    EXPECT_EQ(Save().SystemLock.GetValueOrDefault("Rank"), 1);
    EXPECT_TRUE(Panel().IsFast());
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_EQ(CountOf("UnlockNext"), 1);
}

TEST_F(SystemUnlockTest, ClosingSendsEachSystemsFollowUp) {
    struct Case {
        UnlockSys system;
        bool tutorial;
        const char* redDot;  // "" for none
    };
    for (const Case& c :
         {Case{UnlockSys::GoldUpgrade, true, ""}, Case{UnlockSys::Talent, false, "Enhance.Talent"},
          Case{UnlockSys::OfflineIncome, false, ""}}) {
        // Drops the events of the previous case, so the counts below belong to one system.
        events.clear();
        Announce(c.system);
        Frames(5);
        Panel().OnClickNext();
        Panel().OnClickNext();  // a second press during the close starts nothing more
        Frames(10);
        EXPECT_EQ(CountOf("UnlockNext"), 1) << Lobby::ToString(c.system);
        EXPECT_EQ(CountOf("Tutorial_GoldUpgrade"), c.tutorial ? 1 : 0);
        // Counts messages for any key first, so a badge update with a wrong key fails even where
        // none is expected.
        EXPECT_EQ(CountOf("UpdateRedDot"), *c.redDot != '\0' ? 1 : 0);
        if (*c.redDot != '\0') {
            EXPECT_EQ(CountOf("UpdateRedDot", c.redDot), 1);
        }
    }
}

TEST_F(SystemUnlockTest, LockOverlaysFollowTheSaveAndRegisterTheirSymbol) {
    Engine::SceneObject& button = World().CreateObject("StoreButton");
    Engine::SceneObject& symbol = World().CreateObject("Lock", &button);
    auto& lock = button.AddComponent<Lobby::UILock>();
    lock.m_lockKey = UnlockSys::Store;
    lock.m_lockObj = &symbol;
    // The overlay registers its symbol and reads the save during its first frame.
    Frames(1);
    EXPECT_TRUE(symbol.ActiveSelf());
    EXPECT_EQ(Lobby::SystemUnlocker::Instance()->Target(UnlockSys::Store), &symbol);
    // Setup without OpenPanel, and no frame before the next check: the overlay has to react within
    // this call.
    Panel().Setup(UnlockSys::Store);  // the record is written before the panel is seen
    EXPECT_FALSE(symbol.ActiveSelf());
}

}  // namespace
}  // namespace Quarn::Testing
