// The throwing axe: axes in hand go down with each throw and come back exactly once however
// the axe ends (caught, left behind, target change while flying out, big boss fight).
#include <glm/geometric.hpp>

#include "content/run/weapons/WeaponContent.h"
#include "creatures/skills/axe/AxeSkill.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "run/weapons/AxeProjectile.h"
#include "tests/creatures/CreatureFixture.h"

namespace Quarn::WeaponTest {

namespace {

// Gives a hero one axe skill that is kept from casting by itself, throws axes through a helper,
// and ends their flights by contact, distance, a target change or a boss event. The state they
// share is the count in hand on the player sheet: a throw takes one off and the end of a flight
// puts one back. Tests that expect an axe to vanish hold a Ref to its scene object, which turns
// empty once the object is destroyed, while the plain reference to the axe may then no longer be
// used.
class AxeTest : public CreatureTest::RunFixture {
protected:
    void SetUp() override {
        // The base SetUp comes first because it provides the run, which the next line reads.
        RunFixture::SetUp();
        sheet = &run->m_PlayerData();
        sheet->SpeedForward.SetValue(4.0f);
        // Held back for the whole test, so that only the test throws.
        auto config = std::make_shared<Skill::AxeSkillConfig>();
        config->skillName = "Axe";
        config->InitialDisable = true;
        // The longest loop in these tests is 240 frames, about 4 s at 60 frames a second, so a
        // cooldown of 1000 s cannot end within one.
        config->CoolDownList = {{Skill::SkillCDType::Time, 1000.0f}};
        hero = &SpawnHero({config});
        // The cast gives null if the first skill is of another type; the first test asserts on
        // that.
        axeSkill = dynamic_cast<Skill::AxeSkill*>(hero->Skills()[0].get());
    }

    /// An axe of the game's template thrown from `from` along +z by the hero's axe skill,
    /// with the hand count spent as a cast spends it.
    Game::AxeProjectile& Throw(const glm::vec3& from) {
        // The count is not held at 0. Two throws from a single axe leave -1, so a test that throws
        // more than it owns sets the count afterwards.
        sheet->Axe_CurUnitCount.SetValue(sheet->Axe_CurUnitCount.Value() - 1);
        Engine::SceneObject* object = Content::AxeTemplate().Instantiate(world, nullptr);
        object->GetTransform().SetPosition(from);
        auto& axe = *object->GetComponent<Game::AxeProjectile>();
        axe.gameManager = run;  // as the throw hands the thrower's run to the axe
        axe.Setup(axeSkill, 0.0f, 0.0f, 0.0f, 0, 0.0f, glm::vec3(0.0f, 0.0f, 1.0f), false, false);
        return axe;
    }

    int InHand() const { return sheet->Axe_CurUnitCount.Value(); }

    Game::PlayerData* sheet = nullptr;
    Game::BaseHero* hero = nullptr;
    Skill::AxeSkill* axeSkill = nullptr;
};

TEST_F(AxeTest, ACastSpendsAnAxeAndTheSkillWaitsWithNoneInHand) {
    ASSERT_NE(axeSkill, nullptr);
    EXPECT_EQ(InHand(), 1);
    EXPECT_TRUE(axeSkill->conditionPass());
    axeSkill->CastSkill(*hero);
    EXPECT_EQ(InHand(), 0);
    EXPECT_FALSE(axeSkill->conditionPass());
    axeSkill->CatchAxe();
    // The second catch has nothing left to give back: the count goes 0, 1, 1 with a maximum of 1.
    axeSkill->CatchAxe();
    EXPECT_EQ(InHand(), 1) << "never above the maximum";
}

TEST_F(AxeTest, RaisingTheMaximumGivesTheDifferenceAtOnceAndLoweringItCanGoBelowZero) {
    sheet->Axe_CurUnitCount.SetValue(0);
    // The change of the maximum is added to the count in hand: 0 + (3 - 1) = 2.
    sheet->Axe_MaxUnitCount.SetValue(3);
    EXPECT_EQ(InHand(), 2);
    sheet->Axe_CurUnitCount.SetValue(0);
    // The same rule downwards: 0 + (1 - 3) = -2. The count is not clamped, so the skill's
    // condition has to treat a negative count as no axe.
    sheet->Axe_MaxUnitCount.SetValue(1);
    EXPECT_EQ(InHand(), -2);
    EXPECT_FALSE(axeSkill->conditionPass());
}

TEST_F(AxeTest, TheHeroCatchesTheReturningAxeByRunningIntoIt) {
    hero->GetSceneObject().AddComponent<Engine::SphereCollider>().SetRadius(0.45f);
    hero->GetSceneObject().AddComponent<Engine::PhysicsBody>();
    Game::AxeProjectile& axe = Throw(glm::vec3(0.0f, 1.0f, 0.5f));
    const Engine::Ref<Engine::SceneObject> object(&axe.GetSceneObject());
    EXPECT_EQ(InHand(), 0);
    // The hero runs along +z at its forward speed; the axe arcs back ahead of it.
    bool caught = false;
    // The frame limit turns a missed catch into a failed check instead of an endless loop. The
    // hero's step of 4/60 matches the forward speed on the sheet, which the axe's return point is
    // worked out from.
    for (int i = 0; i < 240 && !caught; ++i) {
        Engine::Transform& t = hero->GetTransform();
        t.SetPosition(t.Position() + glm::vec3(0.0f, 0.0f, 4.0f / 60.0f));
        Frames(1);
        caught = !object;
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ(InHand(), 1);
}

TEST_F(AxeTest, AnAxeMoreThanThreeBehindTheHeroIsTakenBack) {
    Game::AxeProjectile& axe = Throw(glm::vec3(0.0f, 1.0f, 0.0f));
    // With no speed left the axe stays at z = 0, so the hero's z alone is the distance: 3.0 keeps
    // it and 3.01 takes it back.
    axe.GetComponent<Engine::PhysicsBody>()->SetVelocity(glm::vec3(0.0f));
    axe.isBack = true;  // lying still on its way back
    axe.SetAxeStop();
    const Engine::Ref<Engine::SceneObject> object(&axe.GetSceneObject());
    hero->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 3.0f));
    Frames(2);
    EXPECT_TRUE(object) << "exactly 3 behind stays";
    EXPECT_EQ(InHand(), 0);
    hero->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 3.01f));
    Frames(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(InHand(), 1);
}

TEST_F(AxeTest, ATargetChangeTakesBackAnAxeFlyingOutButNotOneOnItsWayBack) {
    Game::AxeProjectile& out = Throw(glm::vec3(0.0f, 1.0f, 0.0f));
    Game::AxeProjectile& back = Throw(glm::vec3(0.3f, 1.0f, 0.0f));
    back.SetFlyBack();
    // The maximum is set before the count because raising it adds the difference. In the other
    // order the hand would hold 1 instead of 0.
    sheet->Axe_MaxUnitCount.SetValue(2);  // two owned, none in hand
    sheet->Axe_CurUnitCount.SetValue(0);
    axeSkill->OnAttackTargetChange(nullptr);
    EXPECT_TRUE(out.isRecycled);
    EXPECT_FALSE(back.isRecycled);
    EXPECT_EQ(InHand(), 1);
}

TEST_F(AxeTest, ABigBossFightStartingOrEndingTakesBackEveryAxeInFlightOnce) {
    GiveTouchVolume(*hero);
    EnterArea("3_0");
    // Two big bosses of the area: each death ends the fight again.
    Game::BaseEnemy& boss = SpawnBoss(Quarn::Enemy::EnemyType::LevelBoss, "3_0");
    Game::BaseEnemy& twin = SpawnBoss(Quarn::Enemy::EnemyType::LevelBoss, "3_0");
    sheet->Axe_MaxUnitCount.SetValue(3);
    sheet->Axe_CurUnitCount.SetValue(3);
    // Held by reference: an axe taken back (and only such an axe here) is gone by the end of the
    // frame of the meeting.
    const Engine::Ref<Game::AxeProjectile> first(&Throw(glm::vec3(0.0f, 1.0f, 0.0f)));
    const Engine::Ref<Game::AxeProjectile> second(&Throw(glm::vec3(0.2f, 1.0f, 0.0f)));
    EXPECT_EQ(InHand(), 1);

    run->GameData().SavePassAreaID("3_0");
    MeetBoss("3_0");  // an area already passed starts no fight
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isRecycled);
    run->GameData().ClearPassAreaRecord();
    MeetBoss("3_0");
    EXPECT_FALSE(first) << "taken back";
    EXPECT_FALSE(second) << "taken back";
    EXPECT_EQ(InHand(), 3);

    Game::AxeProjectile& third = Throw(glm::vec3(0.0f, 1.0f, 0.0f));
    Testing::KillByHit(boss);
    Testing::KillByHit(twin);
    ASSERT_TRUE(boss.IsDead());
    ASSERT_TRUE(twin.IsDead());
    EXPECT_TRUE(third.isRecycled);
    EXPECT_EQ(InHand(), 3) << "one axe back per axe";
}

// The x bounds are the hero's x plus and minus 0.25, held to at most 0.75. The distance ahead is
// the speed plus 0.2.
struct DropCase {
    float heroX;
    float speed;
    float minX;
    float maxX;
    float aheadZ;
};

class AxeDropTest : public AxeTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(AxeDropTest, TheDropPointStaysOnTheLaneAheadOfWhereTheHeroWillBe) {
    sheet->SpeedForward.SetValue(GetParam().speed);
    hero->GetTransform().SetPosition(glm::vec3(GetParam().heroX, 0.0f, 10.0f));
    Game::AxeProjectile& axe = Throw(glm::vec3(0.0f, 1.0f, 10.0f));
    // The x of the point can differ between calls, so it is drawn 20 times and checked against a
    // range, while z must come out the same each time.
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 p = axe.GetAxeReturnPos();
        EXPECT_GE(p.x, GetParam().minX);
        EXPECT_LE(p.x, GetParam().maxX);
        EXPECT_FLOAT_EQ(p.z, 10.0f + GetParam().aheadZ);
    }
}

// From x = 0.7 the range 0.45 to 0.95 is cut to 0.75 at the top. From x = 1.0 both ends, 0.75 and
// 1.25, meet at 0.75. A standing hero gets the full range and a point just 0.2 ahead.
INSTANTIATE_TEST_SUITE_P(Cases, AxeDropTest,
                         ::testing::Values(DropCase{0.7f, 4.0f, 0.45f, 0.75f, 4.2f},
                                           DropCase{1.0f, 4.0f, 0.75f, 0.75f, 4.2f},
                                           DropCase{0.0f, 0.0f, -0.25f, 0.25f, 0.2f}));

TEST_F(AxeTest, TouchingTheHeroOnTheWayOutDoesNotCatchTheAxe) {
    hero->GetSceneObject().AddComponent<Engine::SphereCollider>().SetRadius(0.45f);
    Game::AxeProjectile& axe = Throw(glm::vec3(0.0f, 0.2f, 0.0f));
    const Engine::Ref<Engine::SceneObject> object(&axe.GetSceneObject());
    Frames(3);
    // A catch would empty the Ref and bring the count to 1, so the two checks together rule it
    // out.
    EXPECT_TRUE(object);
    EXPECT_EQ(InHand(), 0);
}

}  // namespace

}  // namespace Quarn::WeaponTest
