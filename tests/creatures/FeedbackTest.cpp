// The run's feedback: camera shakes on the hero's hurts, slow motion on a big boss's death.
#include "CreatureFixture.h"
#include "engine/core/Transform.h"
#include "run/feedback/FeedbackManager.h"

namespace Quarn::CreatureTest {

namespace {

class FeedbackTest : public RunFixture {
protected:
    void SetUp() override {
        // The stage's camera is there before the run scene's managers, which shake it.
        camera = &world.CreateObject("CameraRoot");
        camera->GetTransform().SetPosition(glm::vec3(0.0f, 6.0f, -4.0f));
        cameraRoot = camera;
        RunFixture::SetUp();
        feedback = run->m_FeedBackManager.Get();
        ASSERT_NE(feedback, nullptr) << "the run scene's feedback";
    }
    /// A big boss met in an area with a node after it, so that its death ends no run.
    Game::BaseEnemy& MeetMidwayBoss() {
        Game::BaseEnemy& boss = MeetBigBoss();
        run->m_WorldGenerator->curAreaNode->NextNodeIDList = {"2_0"};
        return boss;
    }
    /// A hit on the run's hero through its damage channel.
    void Hurt(Game::DamageOrigin origin) {
        if (run->GameData().Hero() == nullptr) {
            SpawnHero();
        }
        run->GameData().Hero()->OnHealthValueChange.Invoke(nullptr, origin, -5, true, false);
    }

    Engine::SceneObject* camera = nullptr;
    Game::FeedbackManager* feedback = nullptr;
};

TEST_F(FeedbackTest, AHurtShakesAndOverlappingShakesEndWhereTheCameraBegan) {
    const glm::vec3 origin = camera->GetTransform().Position();
    Hurt(Game::DamageOrigin::EnemyAttack);
    Frames(30);
    EXPECT_NE(camera->GetTransform().Position(), origin);
    // The second shake starts while the camera is already displaced. Taking that position as its
    // rest would leave the camera shifted for good.
    Hurt(Game::DamageOrigin::EnemyCollision);
    Frames(200);
    EXPECT_EQ(camera->GetTransform().Position(), origin);
}

TEST_F(FeedbackTest, DamageAScrollMakesTheHeroDealItselfDoesNotShake) {
    const glm::vec3 origin = camera->GetTransform().Position();
    Hurt(Game::DamageOrigin::Scroll_Hurt);
    Frames(10);
    EXPECT_EQ(camera->GetTransform().Position(), origin);
}

TEST_F(FeedbackTest, SlowMotionHoldsForItsStartValueOverItsDurationThenRecovers) {
    feedback->slowMotionDuration = 2.0f;  // a hold of 0.1 s of game time: 0.5 s of real time
    Game::BaseEnemy& boss = MeetMidwayBoss();
    Testing::KillByHit(boss);
    ASSERT_TRUE(boss.IsDead());
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0.2f);
    Frames(29);
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 0.2f);
    Frames(43);
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, 1.0f);
}

TEST_F(FeedbackTest, APauseStopsTheRecoveryWhereItStands) {
    Testing::KillByHit(MeetMidwayBoss());
    Frames(62);  // the hold is over, the recovery has begun
    run->OnPauseGame.Invoke();
    const float stopped = world.GetTime().timeScale;
    Frames(60);
    EXPECT_FLOAT_EQ(world.GetTime().timeScale, stopped);
    EXPECT_LT(stopped, 1.0f);
}

}  // namespace

}  // namespace Quarn::CreatureTest
