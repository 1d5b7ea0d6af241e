// The run's scroll manager: grants with the cap, removals, restores, the bus handlers, the
// resets on the run's events and the two clocks.
#include <gtest/gtest.h>

#include "app/SceneNames.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "framework/events/BusEvents.h"
#include "scrolls/ScrollEvents.h"
#include "tests/scrolls/ScrollRunFixture.h"

namespace Quarn::Game::Testing {
namespace {

// Notes which scrolls the manager's two events report, in order. The pointers are compared, not
// owned.
struct Heard {
    std::vector<BaseGameScroll*> triggered;
    std::vector<BaseGameScroll*> removed;
    void OnTrigger(BaseGameScroll* scroll) { triggered.push_back(scroll); }
    void OnRemove(BaseGameScroll* scroll) { removed.push_back(scroll); }
};

// The run is started before the manager is made, and the listener is added last. No frame is run
// here, so the run's start-up, with its reset of every asset, is still to come when a test begins.
class ScrollManagerTest : public ScrollRunTest {
protected:
    void SetUp() override {
        ScrollRunTest::SetUp();
        StartRun();
        MakeManager();
        manager->OnTriggerScroll.Add(&heard, &Heard::OnTrigger);
        manager->OnRemoveScroll.Add(&heard, &Heard::OnRemove);
    }
    Heard heard;
};

TEST_F(ScrollManagerTest, StacksUpToTheCapAndChainsPastIt) {
    auto stacked = Add("Stacked", ScrollType::Rare, 3);
    // The cap is 1, yet two grants are to count, because a BaseLevelScroll grows by levels and is
    // not held to the cap.
    auto chain = Add<BaseLevelScroll>("Chain", ScrollType::Weapon, 1);
    for (int i = 0; i < 4; ++i) {
        manager->TriggerScroll(stacked.get());
    }
    manager->TriggerScroll(chain.get());
    manager->TriggerScroll(chain.get());
    EXPECT_EQ(manager->GetValidScrollAmount(stacked.get()), 3);
    EXPECT_EQ(stacked->triggers, 3);
    EXPECT_EQ(manager->GetValidScrollAmount(chain.get()), 2) << "a chain counts every grant";
    // Three of the four stacked grants plus two of the chain make 5.
    EXPECT_EQ(heard.triggered.size(), 5u) << "the capped grant raises nothing";
    // Three meanings of one name: with a scroll it gives that scroll's stacks, with nothing the
    // number of different scrolls held, with a type the different scrolls of that type.
    EXPECT_EQ(manager->GetValidScrollAmount(), 2);
    EXPECT_EQ(manager->GetValidScrollAmount(ScrollType::Rare), 1) << "distinct, not stacks";
}

TEST_F(ScrollManagerTest, RemovalUndoesEveryGrantOnceAndClearRaisesNothing) {
    auto a = Add("A", ScrollType::Normal, 2);
    auto b = Add("B");
    auto c = Add("C");
    manager->TriggerScroll(a.get());
    manager->TriggerScroll(a.get());
    manager->RemoveEvent(a.get());
    // A second removal finds nothing owned: it neither undoes again nor raises the event.
    manager->RemoveEvent(a.get());
    // Two grants are undone by a single call that receives the count 2, not by two calls with 1.
    EXPECT_EQ(a->removes, std::vector<int>{2});
    EXPECT_EQ(heard.removed, std::vector<BaseGameScroll*>{a.get()});
    EXPECT_FALSE(manager->ContainScroll(a.get()));

    manager->TriggerScroll(b.get());
    manager->TriggerScroll(c.get());
    manager->RemoveEvent(std::string_view("NoSuchScroll"));
    // Clearing undoes B and C but does not raise OnRemoveScroll, so the listener still holds just
    // the one removal of A.
    manager->ClearEvent();
    EXPECT_EQ(b->removes, std::vector<int>{1});
    EXPECT_EQ(c->removes, std::vector<int>{1});
    EXPECT_TRUE(manager->ValidScrollList().empty());
    EXPECT_EQ(heard.removed.size(), 1u);
}

TEST_F(ScrollManagerTest, BusGrantsOnceHoweverOftenTheRunRestarted) {
    // The cap of 5 leaves room for repeated grants to show. With a cap of 1, a handler registered
    // several times would go unnoticed.
    auto a = Add("A", ScrollType::Normal, 5);
    manager->Init();
    manager->Init();
    Bus::Send<Bus::GetScroll>(Bus::ScrollList{Entry("A")});
    EXPECT_EQ(a->triggers, 1);

    Engine::LogCapture log;
    // Dispatching by name gets round the typed Send, which makes it possible to deliver a string
    // where a scroll list is expected.
    Event::EventArgs wrong{std::string("A")};
    Event::Dispatcher::Instance()->Dispatch(Bus::GetScroll::name, wrong);
    EXPECT_EQ(a->triggers, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    Bus::Send<Bus::GetScroll>(Bus::ScrollList{});
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1) << "an empty list is no error";
}

TEST_F(ScrollManagerTest, RestoresResumedScrollsAndRefusesBadPayloads) {
    auto a = Add("A", ScrollType::Normal, 5);
    Event::EventArgs extra{std::int64_t{4}, 2.5};
    Bus::Send<Bus::LoadRecoverScroll>(Entry("A"), 3, extra);
    EXPECT_EQ(manager->GetValidScrollAmount(a.get()), 3);
    EXPECT_EQ(a->recovered, std::vector<int>{3});
    EXPECT_EQ(a->recoveredArgs, 2u);
    // Restoring three stacks raises the trigger event once, not three times.
    EXPECT_EQ(heard.triggered.size(), 1u);

    // Owned below its cap: the count grows by one, the saved count is what LoadRecover gets.
    manager->LoadRecoverScroll(a.get(), 2, {});
    EXPECT_EQ(manager->GetValidScrollAmount(a.get()), 4);
    EXPECT_EQ(a->recovered, (std::vector<int>{3, 2}));

    Engine::LogCapture log;
    auto& bus = *Event::Dispatcher::Instance();
    // The payloads fail in turn by a missing third argument, an empty one, a name in place of the
    // scroll, and a floating-point count. Each must log one error and restore nothing.
    std::vector<Event::EventArgs> bad = {
        {std::any(Entry("A")), std::any(1)},
        {std::any(Entry("A")), std::any(1), std::any()},
        {std::any(std::string("A")), std::any(1), std::any(Event::EventArgs{})},
        {std::any(Entry("A")), std::any(1.0), std::any(Event::EventArgs{})},
    };
    for (Event::EventArgs& args : bad) {
        bus.Dispatch(Bus::LoadRecoverScroll::name, args);
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains("Invalid arguments for Recover Scroll"));
    EXPECT_EQ(a->recovered.size(), 2u);
}

TEST_F(ScrollManagerTest, RunEventsResetEveryAssetAndLeavingUndoesOwned) {
    auto a = Add("A");
    auto b = Add("B");
    // The lobby the run leaves to; its load ends the run scene's managers.
    bool lobby = false;
    // Registered before GoLobby is called, since the scene has to be known when it is loaded.
    world.GetSceneManager().RegisterScene(Main::SceneNames::Lobby,
                                          [&lobby](Engine::Scene&) { lobby = true; });
    driver.RunFrames(1);  // the run's start-up
    EXPECT_EQ(a->resets, 1);
    EXPECT_EQ(b->resets, 1);
    manager->TriggerScroll(a.get());
    run->GoLobby();
    // These checks hold before another frame is run, so the undoing and the reset happen within
    // GoLobby and do not wait for the scene change.
    EXPECT_EQ(a->removes, std::vector<int>{1});
    EXPECT_EQ(a->resets, 2);
    EXPECT_TRUE(manager->ValidScrollList().empty());
    ASSERT_TRUE(driver.RunUntil([&] { return lobby; }, 20)) << "the lobby is loaded";
    EXPECT_EQ(a->removes, std::vector<int>{1}) << "nothing undone twice as the run's scene goes";
}

TEST_F(ScrollManagerTest, ClocksFollowThePhysicsSteps) {
    struct Ticks {
        int step = 0;
        std::vector<int> seconds;
        std::vector<float> lengths;
        void OnStep(float length) {
            ++step;
            lengths.push_back(length);
        }
        // The second's event comes before the step's event in the same physics step, so the step
        // under way is one more than those counted. In the other order the list would read 2, 6,
        // 10, 14.
        void OnSecond() { seconds.push_back(step + 1); }
    } ticks;
    manager->FixedUpdateEvent.Add(&ticks, &Ticks::OnStep);
    manager->PerSecondEvent.Add(&ticks, &Ticks::OnSecond);
    driver.RunFrames(13);  // one 0.25 s step per frame
    EXPECT_EQ(ticks.step, 13);
    // At 0.25 s a step, four steps make a second. The first tick falls on the very first step,
    // then on 1 + 4 = 5, 9 and 13.
    EXPECT_EQ(ticks.seconds, (std::vector<int>{1, 5, 9, 13})) << "0.25, 1.25, 2.25, 3.25 s";
    EXPECT_EQ(ticks.lengths.front(), 0.25f);

    world.GetTime().timeScale = 0.0f;
    // Frames still run at time scale 0, but no physics steps do; otherwise the count would have
    // reached 21.
    driver.RunFrames(8);
    EXPECT_EQ(ticks.step, 13) << "no steps while paused";
}

}  // namespace
}  // namespace Quarn::Game::Testing
