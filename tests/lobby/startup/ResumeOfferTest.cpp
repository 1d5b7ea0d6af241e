// A run whose app is killed after a new node is offered at the next start's lobby entry and,
// when the player says yes, resumes at that node; a refused offer drops the run for good.
#include <gtest/gtest.h>

#include <string>

#include "creatures/hero/BaseHero.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/SubscriptionList.h"
#include "lobby/unlock/UnlockSys.h"
#include "run/GameManager.h"
#include "run/world/WorldGenerator.h"
#include "tests/lobby/startup/LobbyStartupFixture.h"

namespace Quarn::Testing {
namespace {

using Game::AreaNode;
using Game::AreaTree;
using Game::GameManager;

// Each test first plays a run and kills the app in PlayAndKill, then starts a new app on the same
// player folder and answers the offer. The stored save is the only link between the two apps.
class ResumeOfferTest : public LobbyStartupFixture {
protected:
    // Records the welcome gift and every system up to Pet, so that no other dialog or tutorial
    // comes before the resume offer.
    static void Known(Common::GameSave& save) {
        save.UserID.SetValue(std::string("resume-player"));
        save.ProductPurchaseTimes.Set("local_welcome", 1);
        for (int value = 0; value <= static_cast<int>(Lobby::UnlockSys::Pet); ++value) {
            save.SystemLock.Set(std::string(Lobby::ToString(static_cast<Lobby::UnlockSys>(value))),
                                1);
        }
    }
    /// Starts a run through start and waits until it has started.
    void WaitForRunStart(const std::function<void()>& start) {
        // Cleared first because a test starts two runs, and the flag left by the first would end
        // the second wait too early.
        started = false;
        Event::SubscriptionList hearing;
        // Subscribed before start is called, so the event cannot be missed even if it is sent
        // during that call.
        hearing.Add(Event::Dispatcher::Instance()->Subscribe("GameStart", this,
                                                             &ResumeOfferTest::OnStarted));
        start();
        // Both conditions are needed: the run scene must be the active one, and its start must
        // have been announced.
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "PrototypeScene" && started; }));
    }
    void OnStarted(Event::EventArgs&) { started = true; }
    GameManager& Run() { return *GameManager::Instance(); }
    void HoldHero() {
        // The component is looked for from the hero's object upwards through its parents. With the
        // hero paused, the nodes are reached by the calls in ReachNode and not by walking.
        auto* mover = Run()
                          .GameData()
                          .Hero()
                          ->GetSceneObject()
                          .GetComponentInParent<Creature::Enemy::PlayerMoveManager>();
        ASSERT_NE(mover, nullptr);
        mover->SetPause(true);
    }
    // Announces the node as the world generator does, start before end, then runs 40 frames so
    // that the listeners can react and the run can be recorded.
    void ReachNode(AreaNode& node) {
        Game::WorldGenerator& world = *Run().GetWorldGenerator();
        world.OnStartCreateAreaNode.Invoke(node.ID, node.Level);
        world.OnEndCreateAreaNode.Invoke(&node, false);
        driver->RunFrames(40);
    }
    // Builds a chain with one node per layer: 1_0 leads to 2_0, 2_0 leads to 3_0, and 3_0 leads
    // nowhere because the last layer gets no next node.
    static AreaTree ThreeLayers() {
        AreaTree tree(3);
        for (int layer = 0; layer < 3; ++layer) {
            AreaNode& node = tree[static_cast<std::size_t>(layer)].emplace_back(
                layer + 1, std::to_string(layer + 1) + "_0");
            node.EventType = Game::EventType::Angel;
            if (layer < 2) {
                node.NextNodeIDList = {std::to_string(layer + 2) + "_0"};
            }
        }
        return tree;
    }
    /// Plays a story run to its third node, then kills the app.
    void PlayAndKill() {
        StartServer();
        ASSERT_NO_FATAL_FAILURE(StartApp(&ResumeOfferTest::Known));
        ASSERT_NO_FATAL_FAILURE(LoadLobby());
        ASSERT_TRUE(StepUntil([&] { return Startup().IsFinished(); }));
        ASSERT_NO_FATAL_FAILURE(WaitForRunStart(
            [] { Main::MainManager::Instance()->PlayGame(Main::GameMode::Normal, 1); }));
        ASSERT_NO_FATAL_FAILURE(HoldHero());
        AreaTree tree = ThreeLayers();
        // The world receives a copy. The nodes passed to ReachNode belong to the local tree, which
        // lives until this method returns, after the app has been killed.
        Run().GetWorldGenerator()->Map() = tree;
        ReachNode(tree[1][0]);
        ReachNode(tree[2][0]);
        ASSERT_NE(Save().IngameRecord, nullptr);
        // The indices count from 0, so tree[2][0] is the node 3_0. The record must hold the last
        // node reached, not 2_0.
        ASSERT_EQ(Save().IngameRecord->AreaID, "3_0");
        ASSERT_NO_FATAL_FAILURE(KillApp());
    }

    // Set by OnStarted and polled by WaitForRunStart.
    bool started = false;
};

TEST_F(ResumeOfferTest, AKilledRunIsOfferedAtTheNextStartAndResumesAtItsNode) {
    ASSERT_NO_FATAL_FAILURE(PlayAndKill());
    // Started without a callback that fills the save, so the record can only come from what was
    // stored before the kill.
    ASSERT_NO_FATAL_FAILURE(StartApp());
    ASSERT_NE(Save().IngameRecord, nullptr) << "the record survived in the stored save";
    ASSERT_NO_FATAL_FAILURE(LoadLobby());
    Dialog::UIDialog* offer = WaitForDialog("Unfinished Run");
    ASSERT_NE(offer, nullptr);
    // The answer itself is passed as the start action, which puts the subscription in place before
    // the run can begin.
    ASSERT_NO_FATAL_FAILURE(WaitForRunStart([&] { Answer(*offer, "Yes"); }));
    EXPECT_EQ(Run().CurMode(), Main::GameMode::Normal);
    EXPECT_EQ(Run().GetWorldGenerator()->curAreaNode->ID, "3_0");
}

TEST_F(ResumeOfferTest, ARefusedOfferDropsTheRunForGood) {
    ASSERT_NO_FATAL_FAILURE(PlayAndKill());
    ASSERT_NO_FATAL_FAILURE(StartApp());
    ASSERT_NO_FATAL_FAILURE(LoadLobby());
    Dialog::UIDialog* offer = WaitForDialog("Unfinished Run");
    ASSERT_NE(offer, nullptr);
    Answer(*offer, "No");
    EXPECT_EQ(Save().IngameRecord, nullptr);
    // The refusal has to clear the main manager's choice of saved run as well as the record in the
    // save.
    EXPECT_EQ(Main::MainManager::Instance()->SelectSavedData(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return Startup().IsFinished(); }));
    EXPECT_EQ(ActiveScene(), "Lobby");

    // The second restart shows that the refusal was stored and not just applied in memory.
    ASSERT_NO_FATAL_FAILURE(KillApp());
    ASSERT_NO_FATAL_FAILURE(StartApp());
    EXPECT_EQ(Save().IngameRecord, nullptr);
    ASSERT_NO_FATAL_FAILURE(LoadLobby());
    ASSERT_TRUE(StepUntil([&] { return Startup().IsFinished(); }));
    EXPECT_TRUE(Dialogs().empty()) << "nothing is offered again";
}

}  // namespace
}  // namespace Quarn::Testing
