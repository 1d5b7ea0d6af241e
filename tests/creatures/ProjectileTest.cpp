// Projectiles at full speed: pierce counts, damage per contact, range by flying time.
#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "engine/render/fx/TrailRenderer.h"
#include "run/formula/GameFormula.h"

namespace Quarn::CreatureTest {

namespace {

// Shoots arrows and pet shots along +z at enemies of 1000 health, steps the world frame by frame
// and compares the health each enemy has lost. SetUp fixes the player sheet so that a plain arrow
// deals 20, Row lines up the targets and Lost turns their remaining health into damage. Tests that
// need other odds or pierce rules change the sheet before they shoot. Handles of type Engine::Ref,
// taken before the frames run, tell whether a projectile outlived its flight.
constexpr float kArrowSpeed = 30.0f;  // half a unit per frame and more: only a sweep hits

class ProjectileTest : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        Game::PlayerData& sheet = run->m_PlayerData();
        // With 20 damage and a multiplier of 0.5, the first enemy loses 20 and each later one 10.
        // The multiplier is applied once and does not build up: the third enemy also loses 10, not
        // 5.
        sheet.NormalAtk_ExtraDmg.SetValue(20.0f);
        sheet.NormalAtk_PierceDmgMultiplier.SetValue(0.5f);
        sheet.CritRate.SetValue(-1.0f);  // no crits unless a test asks
    }
    // Places the enemies 2 units apart from z = 3, so Row(4) stands at 3, 5, 7 and 9. The pointers
    // are borrowed.
    std::vector<Game::BaseEnemy*> Row(int count) {
        std::vector<Game::BaseEnemy*> row;
        for (int i = 0; i < count; ++i) {
            row.push_back(&BodyEnemy(1000, glm::vec3(0.0f, 0.0f, 3.0f + 2.0f * i)));
        }
        return row;
    }
    // The 1000 here must match the starting health given in Row.
    static std::vector<std::int64_t> Lost(const std::vector<Game::BaseEnemy*>& row) {
        std::vector<std::int64_t> lost;
        for (Game::BaseEnemy* enemy : row) {
            lost.push_back(1000 - enemy->CurrentHealth());
        }
        return lost;
    }
};

struct PierceCase {
    const char* name;
    int pierce;
    std::vector<std::int64_t> lost;
};

class PierceTest : public ProjectileTest, public ::testing::WithParamInterface<PierceCase> {};

TEST_P(PierceTest, AnArrowHitsPierceCountPlusOneEnemiesAndLaterOnesTakeLess) {
    const auto row = Row(4);
    const Engine::Ref<Engine::SceneObject> arrow(
        &Shoot<Game::BasicArrow>(glm::vec3(0.0f), kArrowSpeed, 50.0f, GetParam().pierce)
             .GetSceneObject());
    // 40 frames at half a unit each cover 20 units: past the last enemy at z = 9 and well short of
    // the range of 50, so an arrow that is gone ended by its hits.
    Frames(40);
    EXPECT_EQ(Lost(row), GetParam().lost);
    EXPECT_FALSE(arrow) << "the arrow ended at its last enemy";
}

INSTANTIATE_TEST_SUITE_P(Cases, PierceTest,
                         ::testing::Values(PierceCase{"NoPierce", 0, {20, 0, 0, 0}},
                                           PierceCase{"TwoPierces", 2, {20, 10, 10, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, ASecondAttackRollDealsTwoDamageEventsPerContact) {
    // A rate above 1 makes the second roll certain. The listener gets the damage as a negative
    // health change, so two events of -20 add up to a loss of 40.
    run->m_PlayerData().NormalAtk_SecondAtkRate.SetValue(2.0f);
    Game::BaseHero& hero = SpawnHero();
    int hits = 0;
    hero.OnArrowHitEnemy.Add([&hits](Game::BaseEnemy*, std::int64_t d, bool, bool) {
        EXPECT_EQ(d, -20);
        ++hits;
    });
    const auto row = Row(1);
    Shoot<Game::BasicArrow>(glm::vec3(0.0f), kArrowSpeed, 50.0f, 0);
    Frames(20);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(Lost(row), std::vector<std::int64_t>{40});
}

TEST_F(ProjectileTest, TheHeroIsNoTargetAndSpendsNoPierce) {
    Game::BaseHero& hero = SpawnHero();
    hero.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 2.0f));
    // Without a collider the arrow would miss the hero anyway and the test would prove nothing.
    // With pierce 0, a counted contact at z = 2 would end the arrow before it reached the enemy at
    // z = 6.
    hero.GetSceneObject().AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(1.0f));
    const auto row = Row(1);
    row[0]->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 6.0f));
    Shoot<Game::BasicArrow>(glm::vec3(0.0f), kArrowSpeed, 50.0f, 0);
    Frames(30);
    EXPECT_EQ(Lost(row), std::vector<std::int64_t>{20});
    EXPECT_EQ(run->m_PlayerData().Health.Value(), 200);
}

TEST_F(ProjectileTest, ABigArrowCritPiercesFurtherOncePerFlight) {
    Game::PlayerData& sheet = run->m_PlayerData();
    sheet.CritRate.SetValue(2.0f);
    sheet.NormalAtk_BigArrowAtkCoef.SetValue(1.0f);
    sheet.NormalAtk_BigArrowCritPenetrate.SetValue(1);
    // The first crit raises the pierce count from 0 to 2, so the enemies at 3, 5 and 7 are hit.
    // All three contacts crit, but if each added 2 the fourth enemy would be hit as well.
    sheet.NormalAtk_BigArrowExtraPenetrateCnt.SetValue(2);
    Game::BaseHero& hero = SpawnHero();
    int bigCrits = 0;
    hero.OnBigArrowCrit.Add([&bigCrits](Game::BaseEnemy*, float) { ++bigCrits; });
    const auto row = Row(4);
    Game::BigArrow& arrow = Shoot<Game::BigArrow>(glm::vec3(0.0f), kArrowSpeed, 50.0f, 0);
    const Engine::Ref<Game::BigArrow> alive(&arrow);
    Frames(40);
    const auto lost = Lost(row);
    EXPECT_GT(lost[0], 0);
    EXPECT_GT(lost[2], 0);
    EXPECT_EQ(lost[3], 0) << "a second crit adds no pierce";
    EXPECT_EQ(bigCrits, 3);
    EXPECT_FALSE(alive);
}

TEST_F(ProjectileTest, AFlightEndsByFlyingTimeWhateverItsPath) {
    Game::BasicArrow& arrow = Shoot<Game::BasicArrow>(glm::vec3(0.0f), 5.0f, 10.0f, 0);
    // A blocked flight: no velocity, the distance still counts.
    arrow.GetComponent<Engine::PhysicsBody>()->SetVelocity(glm::vec3(0.0f));
    const Engine::Ref<Game::BasicArrow> alive(&arrow);
    // A range of 10 at speed 5 is 2 seconds, or 120 frames. The checks stand one frame on either
    // side; after the second, the arrow reference must not be used.
    Frames(119);
    EXPECT_TRUE(alive);
    EXPECT_FALSE(arrow.HasEnded());
    Frames(2);
    EXPECT_FALSE(alive);
}

TEST_F(ProjectileTest, APetShotWithATargetPassesThroughOthersAndHitsOnce) {
    const auto row = Row(3);
    auto& shot = Shoot<Game::PetProjectile>(glm::vec3(0.0f), kArrowSpeed, 50.0f, 5);
    // The damage is cut to a whole number, 7.9 to 7. A pierce count of 5 would be enough for the
    // whole row, so only the target set below spares the others.
    shot.SetupPetProjectileRealDmg(7.9f);
    shot.SetupPetProjectileOnlyTarget(row[1]);
    Frames(40);
    EXPECT_EQ(Lost(row), (std::vector<std::int64_t>{0, 7, 0}));
}

TEST_F(ProjectileTest, AResetPetShotForgetsItsTargetAndClearsEveryTrailButKeepsItsDamage) {
    const auto row = Row(2);
    auto& shot = Shoot<Game::PetProjectile>(glm::vec3(0.0f), kArrowSpeed, 50.0f, 5);
    Engine::SceneObject& tail = world.CreateObject("Tail", &shot.GetSceneObject());
    auto& trail = tail.AddComponent<Engine::TrailRenderer>();
    Engine::SceneObject& spare = world.CreateObject("SpareTail", &shot.GetSceneObject());
    auto& hidden = spare.AddComponent<Engine::TrailRenderer>();
    shot.SetupPetProjectileRealDmg(4.0f);
    shot.SetupPetProjectileOnlyTarget(row[1]);
    // Three frames move the shot 1.5 units, so it is still short of the first enemy at z = 3 when
    // it is reset.
    Frames(3);
    ASSERT_GT(trail.PointCount(), 0u) << "the shot streaks as it flies";
    spare.SetActive(false);
    shot.Reset();
    EXPECT_EQ(trail.PointCount(), 0u);
    EXPECT_EQ(hidden.PointCount(), 0u) << "an inactive trail is cleared too";
    EXPECT_EQ(shot.target.Get(), nullptr);
    ASSERT_TRUE(shot.trueDmg.has_value());
    EXPECT_EQ(*shot.trueDmg, 4.0f);
}

TEST_F(ProjectileTest, PooledArrowsGoBackThroughTheirDestroyAction) {
    const auto row = Row(1);
    Game::BasicArrow& arrow = Shoot<Game::BasicArrow>(glm::vec3(0.0f), kArrowSpeed, 50.0f, 0);
    int returned = 0;
    // With a destroy action set, the end of the flight calls it in place of destroying the object.
    // That is why the arrow reference can still be read after the frames.
    arrow.SetDestroyAction([&returned] { ++returned; });
    Frames(30);
    EXPECT_EQ(returned, 1);
    EXPECT_TRUE(arrow.HasEnded());
    EXPECT_FALSE(arrow.GetSceneObject().IsDestroyed());
}

}  // namespace

}  // namespace Quarn::CreatureTest
