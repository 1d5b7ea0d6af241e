// The run's camera rig follows the hero and turns into the boss view and back.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "creatures/enemy/MonsterSpawnManager.h"
#include "run/camera/FollowCamera.h"
#include "run/camera/RotateCamera.h"
#include "tests/content/run/stage/StageFixture.h"
#include "tests/support/BossFight.h"

namespace Quarn::Testing {

namespace {

constexpr float kEps = 1e-4f;

/// A rig that follows the hero, with the camera under it.
class CameraTest : public StageFixture {
protected:
    CameraTest() {
        Engine::SceneObject& rig = world.CreateObject("CameraRig");
        // The hero stands at the origin, so this offset is the -1.8 follow distance the tests
        // expect to find at rest.
        rig.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, -1.8f));
        Engine::SceneObject& cameraObject = world.CreateObject("Camera", &rig);
        cameraObject.GetTransform().SetLocalPosition(glm::vec3(0.0f, 2.0f, 0.0f));
        cameraObject.GetTransform().SetLocalEulerAngles(glm::vec3(20.0f, 0.0f, 0.0f));
        rotate = &cameraObject.AddComponent<Game::RotateCamera>();
        rotate->gameManager = manager;
        // Added to the resting pose: local y goes from 2 to 3, local z from 0 to -1, and the
        // follow distance from -1.8 to -2.8. The boss pitch below is a target instead, 40 rather
        // than 20 + 40.
        rotate->bossPosOffset = glm::vec3(0.0f, 1.0f, -1.0f);
        rotate->bossRot = glm::vec3(40.0f, 0.0f, 0.0f);
        follow = &rig.AddComponent<Game::FollowCamera>();
        follow->rotateCamera = rotate;
        follow->m_followTarget = heroObject;
        camera = &cameraObject;
        this->rig = &rig;
        // The run scene's spawner.
        Game::MonsterSpawnManager& spawner = *manager->m_MonsterSpawnManager;
        bosses.emplace(world, *manager, spawner, [this] { Frame(); });
        GiveTouchVolume(*heroObject);
        Frame();
    }

    glm::vec3 Local() const { return camera->GetTransform().LocalPosition(); }
    /// Steps through the slow motion a boss's death starts (the run's feedback) until the run
    /// runs at its own speed again: the camera moves on the run's time.
    void ThroughSlowMotion() {
        // Stops at once when time already runs at 1. The cap of 600 frames, 10 s of steps, keeps a
        // scale that never returns from hanging the test.
        for (int frame = 0; frame < 600 && world.GetTime().timeScale != 1.0f; ++frame) {
            Frame();
        }
    }
    float PitchDegrees() const { return camera->GetTransform().EulerAngles().x; }

    Game::RotateCamera* rotate = nullptr;
    Game::FollowCamera* follow = nullptr;
    Engine::SceneObject* camera = nullptr;
    Engine::SceneObject* rig = nullptr;
    // Built late because it needs the spawner. As a member of the derived class it is destroyed
    // before the base fixture's world and manager, which it is built on.
    std::optional<BossArena> bosses;
};

TEST_F(CameraTest, TheRigStaysLevelWithTheHeroAtTheFollowDistance) {
    heroObject->GetTransform().SetPosition(glm::vec3(0.3f, 5.0f, 12.0f));
    Frame();
    const glm::vec3 at = rig->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 0.3f);
    EXPECT_FLOAT_EQ(at.y, 0.0f) << "the rig keeps its own height";
    EXPECT_NEAR(at.z, 12.0f - 1.8f, kEps);
}

TEST_F(CameraTest, ABossMeetingTurnsIntoTheBossViewAndItsDeathTurnsBack) {
    Game::BaseEnemy& boss = bosses->MeetBigBoss(*heroObject, "4_0");
    EXPECT_EQ(rotate->rotateAreaList, std::vector<std::string>{"4_0"});
    // 62 frames are a little over one second, long enough for the turn to end on its targets.
    Frames(62);
    EXPECT_NEAR(follow->distance.z, -2.8f, kEps);
    EXPECT_NEAR(Local().y, 3.0f, kEps);
    EXPECT_NEAR(Local().z, -1.0f, kEps);
    EXPECT_NEAR(PitchDegrees(), 40.0f, 0.01f);
    EXPECT_NEAR(rig->GetTransform().Position().z, heroObject->GetTransform().Position().z - 2.8f,
                kEps);

    BossArena::Kill(boss);
    // Without this the 62 frames below would cover less than a second of the run's slowed time,
    // and the turn back could be caught half way.
    ThroughSlowMotion();
    Frames(62);
    EXPECT_NEAR(follow->distance.z, -1.8f, kEps);
    EXPECT_NEAR(Local().y, 2.0f, kEps);
    EXPECT_NEAR(Local().z, 0.0f, kEps);
    EXPECT_NEAR(PitchDegrees(), 20.0f, 0.01f);
}

// Turning back takes the whole boss offset off the pose reached so far, not off the full boss
// view. A camera caught at y 2.3 and z -0.3 would end at 1.3 and 0.7 instead of 2 and 0.
TEST_F(CameraTest, ABossThatDiesEarlyLeavesTheCameraShortByTheUnmadePartOfTheMove) {
    Game::BaseEnemy& boss = bosses->MeetBigBoss(*heroObject, "6_0");
    Frames(20);
    const glm::vec3 atDeath = Local();
    ASSERT_GT(atDeath.y, 2.0f);
    ASSERT_LT(atDeath.y, 3.0f);
    BossArena::Kill(boss);
    ThroughSlowMotion();
    Frames(62);
    EXPECT_NEAR(Local().y, atDeath.y - 1.0f, kEps);
    EXPECT_NEAR(Local().z, atDeath.z + 1.0f, kEps);
}

TEST_F(CameraTest, BeatenDeadAndStrangeBossesChangeNothing) {
    Game::BaseEnemy& strange = bosses->Spawn(Enemy::EnemyType::LevelBoss, "9_9");
    manager->GameData().SaveBeatBossIdx("2_0");
    // The beaten boss's meeting also readies every big boss waiting, the strange one too.
    bosses->MeetBigBoss(*heroObject, "2_0");
    bosses->Meet(*heroObject, "7_0");  // a zone whose boss is gone
    BossArena::Kill(strange);          // a boss never met in its own area
    Frames(62);
    EXPECT_TRUE(rotate->rotateAreaList.empty());
    EXPECT_NEAR(Local().y, 2.0f, kEps);
    EXPECT_NEAR(follow->distance.z, -1.8f, kEps);
}

// The boss is never killed here, so the way home can come only from the restart, even with the
// area listed twice.
TEST_F(CameraTest, ASecondMeetingOfTheSameAreaIsRecordedAgainAndARestartGoesHome) {
    bosses->MeetBigBoss(*heroObject, "4_0");
    Frames(62);
    bosses->Meet(*heroObject, "4_0");
    EXPECT_EQ(rotate->rotateAreaList, (std::vector<std::string>{"4_0", "4_0"}));
    Frames(62);
    manager->GameRestart();
    Frames(62);
    EXPECT_NEAR(Local().y, 2.0f, kEps);
    EXPECT_NEAR(Local().z, 0.0f, kEps);
    EXPECT_NEAR(PitchDegrees(), 20.0f, 0.01f);
    // The resting pitch kept for the return must still be the 20 degrees of the start, not the 40
    // of the boss view.
    EXPECT_NEAR(rotate->originRot.x, 20.0f, 0.01f);
}

}  // namespace

}  // namespace Quarn::Testing
