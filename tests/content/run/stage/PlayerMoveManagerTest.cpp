// The hero node's forward run, drag and key steering, obstacles, bosses and speed-ups.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/anim/Animator.h"
#include "engine/render/anim/AnimatorControllerAsset.h"
#include "framework/events/BusEvents.h"
#include "run/world/AreaEvents.h"
#include "tests/content/run/stage/StageFixture.h"
#include "tests/support/BossFight.h"

namespace Quarn::Testing {

namespace {

using Creature::Enemy::PlayerMoveManager;

// A hero at x 0 and z 2 with a mover on its node and an animator on a child, stepped a frame at a
// time. The tests queue pointer or key events, step, and read the node's x for steering and its z
// for the run. Pausing the mover leaves steering on, so the drag tests can pause it first.
class PlayerMoveManagerTest : public StageFixture {
protected:
    explicit PlayerMoveManagerTest(Main::GameMode mode = Main::GameMode::Normal)
        : StageFixture(mode) {
        mover = &heroObject->AddComponent<PlayerMoveManager>();
        mover->gameManager = manager;
        animator = &world.CreateObject("Body", heroObject).AddComponent<Engine::Animator>();
        std::string error;
        animator->SetController(
            Engine::AnimatorControllerAsset::FromJson(nlohmann::ordered_json::parse(R"({
                "parameters": [{"name": "WalkLeft", "type": "bool", "default": false},
                               {"name": "WalkRight", "type": "bool", "default": false}],
                "defaultState": "Run",
                "states": [{"name": "Run", "length": 1.0, "loop": true, "curves": []}]})"),
                                                      error));
        EXPECT_TRUE(error.empty()) << error;
        heroObject->GetTransform().SetPosition(glm::vec3(0.0f, -0.7f, 2.0f));
        // The run scene's spawner.
        Game::MonsterSpawnManager& spawner = *manager->m_MonsterSpawnManager;
        bosses.emplace(world, *manager, spawner, [this] { Frame(); });
        GiveTouchVolume(*heroObject);
        Frame();  // the mover starts
    }

    float X() const { return heroObject->GetTransform().Position().x; }
    float Z() const { return heroObject->GetTransform().Position().z; }

    void Press(float x) {
        // The move comes first so that the press lands with the pointer already at x. Both events
        // are queued for one frame, which only sets the anchor.
        input.Queue(Engine::InputEvent::Move({x, 500.0f}));
        input.Queue(Engine::InputEvent::Down({x, 500.0f}));
        Frame();
    }
    void DragTo(float x) {
        input.Queue(Engine::InputEvent::Move({x, 500.0f}));
        Frame();
    }
    void Release(float x) {
        input.Queue(Engine::InputEvent::Up({x, 500.0f}));
        Frame();
    }
    /// A wall on the obstacle layer whose left face is at x = face.
    void MakeWallAt(float face) {
        Engine::SceneObject& wall = world.CreateObject("Wall");
        wall.SetLayer(kObstacleLayer);
        // The box is 1 wide, so its centre lies half a unit past the face: a face at 0.3 gives a
        // wall from 0.3 to 1.3. Centred on the hero's z of 2 and 400 deep, it runs from -198 to
        // 202.
        wall.GetTransform().SetPosition(glm::vec3(face + 0.5f, -0.7f, 2.0f));
        wall.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(1.0f, 4.0f, 400.0f));
    }

    PlayerMoveManager* mover = nullptr;
    Engine::Animator* animator = nullptr;
    std::optional<BossArena> bosses;
};

// A full screen width of drag is worth 2 units: 108 of 1080 pixels is 0.1, hence 0.2 to the right,
// and the 54 pixels back take off 0.1.
TEST_F(PlayerMoveManagerTest, ATenthOfTheScreenMovesTheNodeByAFifthOfAUnitAfterTheAnchorFrame) {
    mover->SetPause(true);
    Press(500.0f);
    EXPECT_FLOAT_EQ(X(), 0.0f) << "the first frame of a press only anchors the drag";
    DragTo(608.0f);
    EXPECT_NEAR(X(), 0.2f, 1e-5f);
    DragTo(554.0f);
    EXPECT_NEAR(X(), 0.1f, 1e-5f);
    Release(554.0f);
    EXPECT_FALSE(mover->lastTouchPosX.has_value());
}

TEST_F(PlayerMoveManagerTest, TheWalkBoolsFollowTheDragAndClearOnRelease) {
    mover->SetPause(true);
    Press(540.0f);
    DragTo(600.0f);
    EXPECT_TRUE(animator->GetBool("WalkRight"));
    EXPECT_FALSE(animator->GetBool("WalkLeft"));
    DragTo(500.0f);
    EXPECT_FALSE(animator->GetBool("WalkRight"));
    EXPECT_TRUE(animator->GetBool("WalkLeft"));
    Release(500.0f);
    EXPECT_FALSE(animator->GetBool("WalkRight"));
    EXPECT_FALSE(animator->GetBool("WalkLeft"));
}

TEST_F(PlayerMoveManagerTest, TheNodeNeverLeavesTheLane) {
    mover->SetPause(true);
    const struct {
        float to;
        float expected;
    } drags[] = {{1080.0f, 0.5f}, {-2000.0f, -0.5f}, {5000.0f, 0.5f}, {540.0f, -0.5f}};
    Press(540.0f);
    float from = 540.0f;
    // Each drag overshoots the lane of -0.5 to 0.5: the first asks for 540 / 1080 * 2 = 1 unit and
    // gets 0.5. The last ends at the press point yet leaves the node at -0.5, because movement is
    // measured from the previous pointer position and the distance cut off by the clamp is not
    // remembered.
    for (const auto& drag : drags) {
        DragTo(drag.to);
        EXPECT_FLOAT_EQ(X(), drag.expected) << "drag from " << from << " to " << drag.to;
        from = drag.to;
    }
}

TEST_F(PlayerMoveManagerTest, SteeringStopsATenthShortOfAnObstacle) {
    mover->SetPause(true);
    MakeWallAt(0.3f);
    Frame();
    Press(100.0f);
    DragTo(370.0f);  // a delta of 0.5 to the right
    // The drag asks for x 0.5; the face at 0.3 less the gap of 0.1 leaves 0.2. The way back then
    // counts from there: 0.2 - 0.5 = -0.3.
    EXPECT_NEAR(X(), 0.2f, 1e-5f);
    DragTo(100.0f);  // away from the wall nothing blocks
    EXPECT_NEAR(X(), -0.3f, 1e-5f);
}

TEST_F(PlayerMoveManagerTest, APausedGameForgetsTheAnchorSoTheDragResumesCleanly) {
    mover->SetPause(true);
    Press(540.0f);
    world.GetTime().timeScale = 0.0f;
    DragTo(800.0f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(mover->lastTouchPosX.has_value());
    world.GetTime().timeScale = 1.0f;
    // Had the anchor of 540 survived, this frame would jump 270 pixels, or 0.5 units. Instead it
    // anchors at 810, and the next 54 pixels give 0.1.
    DragTo(810.0f);
    EXPECT_FLOAT_EQ(X(), 0.0f) << "the first frame after the pause anchors again";
    DragTo(864.0f);
    EXPECT_NEAR(X(), 0.1f, 1e-5f);
}

TEST_F(PlayerMoveManagerTest, HeldKeysSteerThroughTheInputLayer) {
    mover->SetPause(true);
    input.Queue(Engine::InputEvent::KeyPress(Engine::Key::D));
    Frames(10);
    const float expected = PlayerMoveManager::keySteerSpeed * 10 * kFrame;
    EXPECT_NEAR(X(), expected, 1e-4f);
    // D goes up before Left goes down, so one direction is held at a time. 60 frames are then
    // enough to reach the lane's edge, where the clamp makes the value exact.
    input.Queue(Engine::InputEvent::KeyRelease(Engine::Key::D));
    input.Queue(Engine::InputEvent::KeyPress(Engine::Key::Left));
    Frames(60);
    EXPECT_FLOAT_EQ(X(), -0.5f);
}

TEST_F(PlayerMoveManagerTest, RunsForwardAtTheSheetSpeedAndReportsEachFrameMove) {
    glm::vec3 reported(0.0f);
    mover->onMove.Add([&reported](glm::vec3 delta) { reported += delta; });
    const float startZ = Z();
    Frames(60);
    // 60 frames are one second at 1.25 units per second. With the multiplier at 2, the half second
    // below covers the same 1.25.
    EXPECT_NEAR(Z() - startZ, 1.25f, 1e-3f);
    EXPECT_NEAR(reported.z, Z() - startZ, 1e-5f);
    manager->m_PlayerData().SpeedForwardMulti = 2.0f;
    const float before = Z();
    Frames(30);
    EXPECT_NEAR(Z() - before, 1.25f, 1e-3f);
}

TEST_F(PlayerMoveManagerTest, ABigBossStopsTheRunUntilItDiesWhileSteeringGoesOn) {
    Game::BaseEnemy& boss = bosses->MeetBigBoss(*heroObject, "3_0");
    // Taken after the meeting, since the hero walks into the zone during it.
    const float stoppedAt = Z();
    Press(540.0f);
    DragTo(648.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(Z(), stoppedAt);
    EXPECT_NEAR(X(), 0.2f, 1e-5f);
    EXPECT_TRUE(mover->IsPlayerStop());
    BossArena::Kill(boss);
    // Only a start is asked for, not a distance: the boss's death slows the run's time for a
    // while.
    Frames(6);
    EXPECT_GT(Z(), stoppedAt);
}

TEST_F(PlayerMoveManagerTest, ABeatenOrDeadBossDoesNotStopTheRun) {
    manager->GameData().SaveBeatBossIdx("2_0");  // beaten before the run was resumed
    bosses->MeetBigBoss(*heroObject, "2_0");
    EXPECT_FALSE(mover->isBoss);
    bosses->Meet(*heroObject, "5_0");  // the zone's boss is already gone
    EXPECT_FALSE(mover->isBoss);
    const float before = Z();
    Frame();
    EXPECT_GT(Z(), before);
}

TEST_F(PlayerMoveManagerTest, EachPortalAddsSpeedAndARestartPutsItBack) {
    for (int i = 0; i < 3; ++i) {
        Bus::Send<Bus::TriggerNextArea>(nullptr);
    }
    // Three portals at 0.01 each on top of 1.25.
    EXPECT_NEAR(manager->m_PlayerData().SpeedForward.Value(), 1.28f, 1e-5f);
    bosses->MeetBigBoss(*heroObject, "5_0");
    ASSERT_TRUE(mover->IsPlayerStop());
    // The boss already holds the node; with this pause on top, the restart has two holds to lift.
    mover->SetPause(true);
    manager->GameRestart();
    EXPECT_FLOAT_EQ(manager->m_PlayerData().SpeedForward.Value(), 1.25f);
    EXPECT_FALSE(mover->IsPlayerStop());
}

TEST_F(PlayerMoveManagerTest, WithoutAnAnimatorNothingMoves) {
    Engine::SceneObject& bare = world.CreateObject("Bare");
    bare.AddComponent<PlayerMoveManager>();
    Frames(10);
    EXPECT_FLOAT_EQ(bare.GetTransform().Position().z, 0.0f);
}

TEST_F(PlayerMoveManagerTest, TheSlowingCoefficientScalesTheDrag) {
    mover->SetPause(true);
    mover->SetHorizontalSpeedCoef(0.5f);
    Press(540.0f);
    DragTo(648.0f);
    EXPECT_NEAR(X(), 0.1f, 1e-5f);
    mover->ResetSpeedCoef();
    // The coefficient weighs each delta as it comes: 108 pixels gave 0.1 at half speed and now add
    // a full 0.2, while the earlier move is not rescaled.
    DragTo(756.0f);
    EXPECT_NEAR(X(), 0.3f, 1e-5f);
}

class ChallengeMoveTest : public PlayerMoveManagerTest {
protected:
    // The mode goes through the constructor because the base fixture hands it to the run before
    // the first frame; setting it in the test body would come too late.
    ChallengeMoveTest() : PlayerMoveManagerTest(Main::GameMode::Sub3) {}
};

TEST_F(ChallengeMoveTest, ADailyChallengeRunsForwardButDoesNotSteer) {
    ASSERT_EQ(manager->CurMode(), Main::GameMode::Sub3);
    const float startZ = Z();
    Press(540.0f);
    DragTo(800.0f);
    input.Queue(Engine::InputEvent::KeyPress(Engine::Key::Right));
    Frames(10);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(mover->lastTouchPosX, 540.0f) << "the anchor keeps its value";
    EXPECT_GT(Z(), startZ);
}

class TowerMoveTest : public PlayerMoveManagerTest {
protected:
    TowerMoveTest() : PlayerMoveManagerTest(Main::GameMode::Main) {}
};

TEST_F(TowerMoveTest, TheTowerNeitherSteersNorRuns) {
    ASSERT_EQ(manager->CurMode(), Main::GameMode::Main);
    const glm::vec3 start = heroObject->GetTransform().Position();
    Press(540.0f);
    DragTo(800.0f);
    Frames(30);
    EXPECT_EQ(heroObject->GetTransform().Position(), start);
}

}  // namespace

}  // namespace Quarn::Testing
