// The aimed, volley, fire, ground and homing processes as enemies cast them in the frame loop:
// where each shot, zone or obstacle comes from, what it carries, and what the caster's death
// takes away.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "creatures/enemy/controllers/ShamanMonsterController.h"
#include "creatures/skills/BaseSkill.h"
#include "enemy_skills/hazards/BlackHoleController.h"
#include "enemy_skills/hazards/DOTController.h"
#include "enemy_skills/hazards/Obstacles.h"
#include "enemy_skills/hazards/TrackPlayerProjectile.h"
#include "enemy_skills/processes/AimedShotProcesses.h"
#include "enemy_skills/processes/CastOnHeroSkillProcess.h"
#include "enemy_skills/processes/DragonFireSkillProcess.h"
#include "enemy_skills/processes/FireRainSkillProcess.h"
#include "enemy_skills/processes/GroundZoneProcesses.h"
#include "enemy_skills/processes/MultiShotProcesses.h"
#include "enemy_skills/processes/ObstacleProcesses.h"
#include "enemy_skills/processes/StraightProjectileSkillProcess.h"
#include "enemy_skills/processes/TrackPlayerProjectileSkillProcess.h"
#include "enemy_skills/processes/VolleyProcesses.h"
#include "enemy_skills/processes/WormUltSkillProcess.h"
#include "enemy_skills/projectiles/EnemyNormalProjectile.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/anim/Animator.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "tests/enemy_skills/processes/ShotFixture.h"

namespace Quarn::EnemyShotsTest {
namespace {

using Game::EnemyNormalProjectile;
using Shots = std::vector<Engine::Ref<EnemyNormalProjectile>>;

// A small trigger ball, which reports overlaps without pushing anything. Each shot made is added
// to the given list, which must outlive the template; the list holds Refs, which read false once
// their shot is destroyed.
Engine::ObjectTemplate Straight(Shots* made) {
    return Recording<EnemyNormalProjectile>("Shot", made, [](Engine::SceneObject& root) {
        auto& ball = root.AddComponent<Engine::SphereCollider>();
        ball.SetRadius(0.05f);
        ball.SetTrigger(true);
        root.AddComponent<EnemyNormalProjectile>();
    });
}

class ProcessTest : public ShotFixture {
protected:
    // The fixed seed makes the random choices of the processes the same in every run.
    void SetUp() override {
        ShotFixture::SetUp();
        Game::RunRandom::Seed(3);
    }
    /// The hero at x on its node (z 1), with the caster 5 ahead.
    void Lane(float heroX = 0.0f) {
        // The hero and its node start at the same point, so a process that reads either one finds
        // the same place.
        Engine::SceneObject& node = world.CreateObject("HeroNode");
        node.GetTransform().SetPosition(glm::vec3(heroX, 0.0f, 1.0f));
        run->m_HeroNode = &node;
        Game::BaseHero& hero = Hero(glm::vec3(heroX, 0.0f, 1.0f));
        hero.GetSceneObject().SetParent(&node, true);
    }
    static glm::vec3 Dir(const EnemyNormalProjectile& shot) { return shot.Direction(); }
    Shots shots;
};

TEST_F(ProcessTest, ThreeFireBallsLeaveInTheOrderCentrePositiveNegativeAngle) {
    Lane();
    auto process = std::make_shared<Game::ThreeFireBallSkillProcess>();
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, Straight(&shots)));
    caster.CheckSkillCast();
    Frames(20);
    ASSERT_EQ(shots.size(), 3u);
    // The side balls leave 20 degrees off the centre one, so their directions are about 0.342
    // sideways and 0.940 down the lane.
    const float s = std::sin(glm::radians(20.0f));
    const float c = std::cos(glm::radians(20.0f));
    EXPECT_NEAR(glm::distance(Dir(*shots[0]), glm::vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-4f);
    // Turning +z toward +x turns the shot along -z toward -x.
    EXPECT_NEAR(glm::distance(Dir(*shots[1]), glm::vec3(-s, 0.0f, -c)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(Dir(*shots[2]), glm::vec3(s, 0.0f, -c)), 0.0f, 1e-4f);
    // Attack 10 times the fixture skill's multiplier of 2. The same 20 is the base of most damage
    // figures in the tests below.
    EXPECT_FLOAT_EQ(shots[0]->Damage(), 20.0f);
    EXPECT_EQ(caster.castObjList().size(), 3u);
}

TEST_F(ProcessTest, TripleAttackShootsDownTheLaneFromFixedLanePositionsWithRisingDamage) {
    Lane(0.3f);
    auto process = std::make_shared<Game::TripleAttackSkillProcess>();
    // One recorder serves all three templates, so the list keeps the order of firing. The skill
    // itself carries no template, as this process brings its own.
    process->firstProjectileTemplate = process->secondProjectileTemplate =
        process->thirdProjectileTemplate = Straight(&shots);
    // Neither the caster's x of 0.7 nor the hero's 0.3 is one of the lane positions, so a shot
    // that took its x from either would show.
    Caster& caster = Enemy(glm::vec3(0.7f, 0.0f, 6.0f), Skill(process, {}));
    caster.CheckSkillCast();
    // 47 frames are about 0.78 s, one frame short of the first shot's time.
    Frames(47);
    EXPECT_EQ(shots.size(), 0u) << "0.8 s first";
    Frames(90);
    ASSERT_EQ(shots.size(), 3u);
    const float xs[] = {-0.5f, 0.5f, 0.0f};
    // The base of 20 times 1.2, 1.5 and 2.
    const float damage[] = {24.0f, 30.0f, 40.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Dir(*shots[i]), glm::vec3(0.0f, 0.0f, -1.0f));
        EXPECT_FLOAT_EQ(shots[i]->Damage(), damage[i]);
        EXPECT_FLOAT_EQ(shots[i]->LiveDistance(), 8.0f);
    }
    EXPECT_NEAR(shots[2]->GetTransform().Position().x, xs[2], 1e-5f);
}

TEST_F(ProcessTest, TheWormCutsItsCooldownCastByCastAndGivesItBackAfterItsCount) {
    Lane();
    auto process = std::make_shared<Game::WormUltSkillProcess>();
    process->minusCDList = {0.1f, 0.1f};
    process->resetCDCount = 3;
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, Straight(&shots)));
    // The process knows its skill as soon as the enemy has been made with it; the cooldown cuts
    // are read through this reference.
    Skill::BaseSkill& skill = *process->skill;
    ASSERT_FLOAT_EQ(process->fullCD, 100.0f);
    // Two cuts of a tenth of the cooldown of the moment, a plain cast, the fourth gives the
    // cooldown back, the fifth cuts again: each cut already shortens its own cast's cooldown.
    const float expected[] = {90.0f, 81.0f, 81.0f, 100.0f, 90.0f};
    caster.UpdateAttackTarget();
    for (const float full : expected) {
        // Without this the cooldown of 81 to 100 s would block the next cast.
        skill.SetCoolDownFinish();
        caster.CheckSkillCast();
        // Read straight after the cast and before any frame runs: the cut belongs to the start of
        // the cast, not to the shot. The 40 frames that follow let the shot leave before the next
        // round.
        EXPECT_NEAR(skill.GetFullCDTime(), full, 1e-3f);
        Frames(40);
    }
    EXPECT_EQ(shots.size(), 5u);
}

// Given an aim object, the straight shot shows it and fires 0.3 s later; the worm, which
// casts as the straight shot does, keeps its aim unseen and fires half a second later.
TEST_F(ProcessTest, TheWormWaitsOutItsAimUnseenWhereTheStraightShotShowsIt) {
    Lane();
    std::vector<Engine::Ref<Engine::ShapeRenderer>> aims;
    const auto aim = Recording<Engine::ShapeRenderer>(
        "Aim", &aims, [](Engine::SceneObject& root) { root.AddComponent<Engine::ShapeRenderer>(); });
    auto straight = std::make_shared<Game::StraightProjectileSkillProcess>();
    auto worm = std::make_shared<Game::WormUltSkillProcess>();
    // Both share one aim template and one list, so a single entry means that only one of them made
    // its aim visible.
    straight->aimObj = worm->aimObj = aim;
    Shots wormShots;
    Caster& plain = Enemy(glm::vec3(-0.5f, 0.0f, 6.0f), Skill(straight, Straight(&shots)));
    Caster& spitter = Enemy(glm::vec3(0.5f, 0.0f, 6.0f), Skill(worm, Straight(&wormShots)));
    plain.CheckSkillCast();
    spitter.CheckSkillCast();
    // Both turn to the hero for 0.3 s first.
    Frames(42);
    // 42 frames are 0.7 s: after the straight shot's 0.6 s, before the worm's 0.8 s. The next 18
    // frames take it to 1 s.
    EXPECT_EQ(shots.size(), 1u) << "0.3 s turn, 0.3 s aim";
    EXPECT_EQ(wormShots.size(), 0u) << "0.3 s turn, 0.5 s aim";
    EXPECT_EQ(aims.size(), 1u) << "only the straight shot shows its aim";
    Frames(18);
    EXPECT_EQ(wormShots.size(), 1u);
    EXPECT_EQ(aims.size(), 1u);
}

TEST_F(ProcessTest, FourArrowsAimBesideTheHeroHalfAUnitUpInOneOfTheTwoPatterns) {
    Lane(0.2f);
    auto process = std::make_shared<Game::FourArrowSkillProcess>();
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, Straight(&shots)));
    caster.CheckSkillCast();
    Frames(60);
    ASSERT_EQ(shots.size(), 4u);
    std::vector<float> offsets;
    for (const auto& shot : shots) {
        // The aim line from the caster reaches the hero's z at the aimed x, 0.5 up.
        const glm::vec3 d = shot->Direction();
        // The caster is at z 6 and the hero at z 1, so this stretches the direction until it
        // covers those 5 units. The caster's x is 0, so d.x times t is the x aimed at, and taking
        // off the hero's 0.2 leaves the offset: an aim at x 0 gives -0.2.
        const float t = (1.0f - 6.0f) / d.z;
        offsets.push_back(d.x * t - 0.2f);
        EXPECT_NEAR(d.y * t, 0.5f, 1e-3f);
    }
    // The two patterns differ in which end comes first, -0.2 or -0.4. The pattern is drawn at
    // random, so either is accepted, and only the first and last arrows are compared.
    const bool a = std::abs(offsets[0] + 0.2f) < 1e-3f && std::abs(offsets[3] + 0.4f) < 1e-3f;
    const bool b = std::abs(offsets[0] + 0.4f) < 1e-3f && std::abs(offsets[3] + 0.2f) < 1e-3f;
    EXPECT_TRUE(a || b);
}

TEST_F(ProcessTest, RowArrowsCarryAQuarterOfTheHeroHealthRoundedHalfToEven) {
    Lane();
    // A quarter of 1002 is 250.5 and goes down to 250; a quarter of 1006 is 251.5 and goes up to
    // 252. Rounding halves up would fail the first pair, cutting off the fraction the second.
    for (const auto& [health, extra] : {std::pair{1002, 250}, std::pair{1006, 252}}) {
        // Drops the arrows of the previous pair, so the count and the first entry below belong to
        // this caster.
        shots.clear();
        run->m_PlayerData().Health.SetValue(health);
        auto process = std::make_shared<Game::RowArrowSkillProcess>();
        process->rowNum = 1;
        process->shootNum = 2;
        Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, Straight(&shots)));
        caster.CheckSkillCast();
        Frames(20);
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_FLOAT_EQ(shots[0]->Damage(), 20.0f + static_cast<float>(extra)) << health;
        // The first caster is removed, with a frame for the removal to take effect, so that the
        // second pair has the lane to itself.
        caster.GetSceneObject().Destroy();
        Frames(1);
    }
}

TEST_F(ProcessTest, DragonFireFiresWeakThenStrongAndRaisesTheDragonsAttackForGood) {
    Lane();
    auto process = std::make_shared<Game::DragonFireSkillProcess>();
    // Both fires are recorded in one list, so the first entry is the weak one and the second the
    // strong one.
    process->castObj_1 = Straight(&shots);
    process->castObj_2 = Straight(&shots);
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, {}));
    caster.CheckSkillCast();
    Frames(75);
    ASSERT_EQ(shots.size(), 1u) << "the weak fire after its telegraph";
    EXPECT_FLOAT_EQ(shots[0]->Damage(), 5.0f);
    // The weak fire leaves the attack alone; the raise comes with the strong one.
    EXPECT_FLOAT_EQ(caster.Attack(), 10.0f);
    Frames(130);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[1]->Damage(), 15.0f);
    EXPECT_FLOAT_EQ(shots[1]->Speed(), 9.0f);
    // A raise of a fifth, 10 to 12. The second cast below starts from the raised value: 12 x 1.2 =
    // 14.4, where a raise from the base would give 14.
    EXPECT_FLOAT_EQ(caster.Attack(), 12.0f);
    process->skill->SetCoolDownFinish();
    caster.CheckSkillCast();
    Frames(200);
    EXPECT_NEAR(caster.Attack(), 14.4f, 1e-4f) << "it compounds";
}

TEST_F(ProcessTest, FireRainHoldsTheCastingAnimationUntilTheNextLifeOfAKilledCaster) {
    Lane();
    auto process = std::make_shared<Game::FireRainSkillProcess>();
    // The projectile sits on a child of the volley object, and it is the child that is recorded.
    // When the volley is destroyed its children go too, which is how the check after the kill sees
    // it.
    process->castObj = Engine::ObjectTemplate("Volley", [this](Engine::SceneObject& root) {
        Engine::SceneObject& drop = root.GetWorld().CreateObject("Drop", &root);
        drop.AddComponent<EnemyNormalProjectile>();
        shots.emplace_back(drop.GetComponent<EnemyNormalProjectile>());
    });
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, {}));
    auto& animator = caster.GetSceneObject().AddComponent<Engine::Animator>();
    std::string error;
    // The smallest controller that can hold the flag: one bool parameter and one looping state. If
    // it cannot be built, the assertion below prints the parser's error.
    animator.SetController(Engine::AnimatorControllerAsset::FromJson(
        nlohmann::ordered_json::parse(R"({"parameters": [{"name": "isCasting", "type": "bool"}],
            "defaultState": "Idle", "states": [{"name": "Idle", "length": 1.0, "loop": true}]})"),
        error));
    ASSERT_NE(animator.Machine(), nullptr) << error;
    caster.CheckSkillCast();
    Frames(2);
    EXPECT_TRUE(animator.GetBool("isCasting"));
    Frames(80);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->Damage(), 20.0f * 0.333f, 1e-4f);
    // The direction is not brought to length 1: its length is about 3.63. Only that length is
    // compared, not where the drop points.
    EXPECT_NEAR(glm::length(shots[0]->Direction()), glm::length(glm::vec3(0.0f, 2.27f, 2.83f)),
                1e-4f);
    Kill(caster);
    Frames(1);
    EXPECT_FALSE(shots[0]) << "the volley goes with the enemy";
    // 2.5 s more, in which the interrupted cast could still resume and clear the flag if the
    // caster's death did not hold it back.
    Frames(150);
    EXPECT_TRUE(animator.GetBool("isCasting")) << "the dead caster's cast lets nothing go";
    // Starts the next life by hand on the same object, with its own config, and this is the step
    // that must clear the flag left by the killed cast.
    caster.Init(caster.m_baseConfig(), 1.0f, 1.0f);
    EXPECT_FALSE(animator.GetBool("isCasting")) << "its next life starts standing";
}

TEST_F(ProcessTest, TheBeamFollowsTheHeroAsTheEnemysChildAndGoesWithItsDeath) {
    Lane();
    auto process = std::make_shared<Game::CouninueAttackSkillProcess>();
    std::vector<Engine::Ref<Game::DOTController>> beams;
    process->attackObj =
        Recording<Game::DOTController>("Beam", &beams, [](Engine::SceneObject& root) {
            auto& box = root.AddComponent<Engine::BoxCollider>();
            // The box is 6 long and centred 3 ahead, so it begins at the beam's origin and reaches
            // past the hero 5 units away.
            box.SetSize(glm::vec3(0.2f, 0.5f, 6.0f));
            box.SetCenter(glm::vec3(0.0f, 0.0f, 3.0f));
            box.SetTrigger(true);
            root.AddComponent<Game::DOTController>();
        });
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, {}));
    caster.CheckSkillCast();
    Frames(62);
    ASSERT_EQ(beams.size(), 1u);
    Game::DOTController& beam = *beams[0];
    EXPECT_EQ(beam.GetSceneObject().Parent(), &caster.GetSceneObject());
    EXPECT_EQ(beam.dmg, 20);
    // The beam points opposite to the caster's forward axis, hence the minus sign.
    EXPECT_NEAR(glm::dot(beam.GetTransform().Forward(), -caster.GetTransform().Forward()), 1.0f,
                1e-3f);
    Frames(60);
    EXPECT_FALSE(hits.empty()) << "the beam reaches the hero";
    Kill(caster);
    Frames(1);
    // The caster still exists after its death, so its child has to be destroyed on purpose; the
    // Ref reads false once that has happened.
    EXPECT_FALSE(beams[0]) << "a pooled enemy carries no beam into its next life";
}

TEST_F(ProcessTest, TheCrackRunsFromTheEnemyToTheHeroSpacedByThePieceDepth) {
    Lane();
    auto process = std::make_shared<Game::GroundCrackSkillProcess>();
    std::vector<Engine::Ref<Game::ObstacleController>> pieces;
    const auto rock =
        Recording<Game::ObstacleController>("Rock", &pieces, [](Engine::SceneObject& root) {
            // The piece is a holder with the solid part as its child. The part is 1 deep in both
            // its collider and its shape, and that depth sets the spacing of the crack.
            auto& holder = root.AddComponent<Game::ObstacleController>();
            Engine::SceneObject& part = root.GetWorld().CreateObject("Part", &root);
            part.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.3f, 0.4f, 1.0f));
            part.AddComponent<Engine::ShapeRenderer>().size = glm::vec3(0.3f, 0.4f, 1.0f);
            holder.obstacle = &part.AddComponent<Game::BaseObstacle>();
        });
    auto skill = Skill(process, rock);
    skill->atkMultiplier = 1.27f;
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), skill);
    caster.SetAttack(10.0f);
    caster.CheckSkillCast();
    Frames(10);
    ASSERT_EQ(pieces.size(), 5u);
    // The first piece lies half a depth before the enemy, 6 - 0.5. The next follows at 1.0 and the
    // rest at 1.1 each, ending at 1.2; one more would be at 0.1, past the hero at z 1.
    const float zs[] = {5.5f, 4.5f, 3.4f, 2.3f, 1.2f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(pieces[i]->GetTransform().Position().z, zs[i], 1e-4f) << i;
    }
    // 10 x 1.27 is 12.7. The ground attack in the next test gets 13 from the same numbers, so the
    // two conversions must not be merged.
    EXPECT_EQ(pieces[0]->obstacle->hitDmg, 12) << "12.7 truncated for a crack piece";
    EXPECT_EQ(caster.castObjList().size(), 5u);
}

TEST_F(ProcessTest, TheGroundAttackRoundsItsDamageAndRisesUnderTheHero) {
    Lane(0.3f);
    auto process = std::make_shared<Game::GroundAttackSkillProcess>();
    std::vector<Engine::Ref<Game::ObstacleController>> made;
    const auto rock =
        Recording<Game::ObstacleController>("Rock", &made, [](Engine::SceneObject& root) {
            auto& holder = root.AddComponent<Game::ObstacleController>();
            Engine::SceneObject& part = root.GetWorld().CreateObject("Part", &root);
            part.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.3f));
            holder.obstacle = &part.AddComponent<Game::BaseObstacle>();
        });
    auto skill = Skill(process, rock);
    // The same multiplier as for the crack, chosen because its fraction of 0.7 tells rounding from
    // truncating.
    skill->atkMultiplier = 1.27f;
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), skill);
    caster.CheckSkillCast();
    Frames(63);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->obstacle->hitDmg, 13) << "12.7 rounded";
    // The hero's x, not the caster's 0, and the part's own position is read, because it is the
    // part that moves, not its holder.
    EXPECT_NEAR(made[0]->obstacle->GetTransform().Position().x, 0.3f, 1e-4f);
    EXPECT_LT(made[0]->obstacle->GetTransform().Position().y, -1.0f) << "it starts below";
}

TEST_F(ProcessTest, ZonesAndHolesLieOnTheLaneCentreOrAtTheHero) {
    // The hero stands off centre, so the lane centre at x 0 and the hero's 0.4 cannot be confused.
    Lane(0.4f);
    std::vector<Engine::Ref<Game::DOTController>> zones;
    const auto zone = Recording<Game::DOTController>("Zone", &zones, [](Engine::SceneObject& root) {
        root.AddComponent<Engine::BoxCollider>().SetTrigger(true);
        root.AddComponent<Game::DOTController>();
    });
    // The two casters stand at the same spot and cast in this order, so the first zone is the
    // centred one and the second the one at the hero.
    for (const bool onHero : {false, true}) {
        auto process = std::make_shared<Game::CastDOTOnCenter>();
        process->changeToCastOnHero = onHero;
        Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(process, zone)).CheckSkillCast();
    }
    std::vector<Engine::Ref<Game::BlackHoleController>> holes;
    auto hole = std::make_shared<Game::CastOnHeroSkillProcess>();
    hole->castOnCenter = true;
    Caster& voidcaller = Enemy(glm::vec3(0.0f, 0.0f, 6.0f),
                               Skill(hole, Recording<Game::BlackHoleController>(
                                               "Hole", &holes, [](Engine::SceneObject& root) {
                                                   root.AddComponent<Game::BlackHoleController>();
                                               })));
    voidcaller.CheckSkillCast();
    Frames(20);
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_FLOAT_EQ(zones[0]->GetTransform().Position().x, 0.0f);
    EXPECT_FLOAT_EQ(zones[1]->GetTransform().Position().x, 0.4f);
    EXPECT_EQ(zones[0]->dmg, 20);
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_FLOAT_EQ(holes[0]->GetTransform().Position().x, 0.0f);
    // Attack 10 x 2 gives 20, and each pull takes a tenth of it. The zone above carries the full
    // 20.
    EXPECT_FLOAT_EQ(holes[0]->dmg, 2.0f) << "a tenth of Attack x multiplier per pull";
    EXPECT_FLOAT_EQ(holes[0]->dragForce, 0.03f);
    EXPECT_FLOAT_EQ(holes[0]->remainTime, 5.0f);
    EXPECT_EQ(voidcaller.castObjList().size(), 1u);
}

TEST_F(ProcessTest, TheMushroomLaysItsPatchAtItsFeetUntilItsDeath) {
    Lane();
    auto process = std::make_shared<Game::MushroomSkillProcess>();
    std::vector<Engine::Ref<Game::DOTController>> zones;
    const auto zone =
        Recording<Game::DOTController>("Patch", &zones, [](Engine::SceneObject& root) {
            root.AddComponent<Engine::BoxCollider>().SetTrigger(true);
            root.AddComponent<Game::DOTController>();
        });
    // The caster is at x 0.3 and the hero at 0, so the patch shows whose position it took; it also
    // lies 0.1 above the ground.
    Caster& caster = Enemy(glm::vec3(0.3f, 0.0f, 6.0f), Skill(process, zone));
    caster.CheckSkillCast();
    Frames(20);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0]->GetTransform().Position(), glm::vec3(0.3f, 0.1f, 6.0f));
    Kill(caster);
    Frames(1);
    EXPECT_FALSE(zones[0]);
}

TEST_F(ProcessTest, AProcessWithoutItsConfigurationSaysSoAndSkipsTheCast) {
    Lane();
    // None of these is put into a skill, so each starts without a configuration and has to report
    // that itself.
    const std::vector<std::shared_ptr<Skill::BaseSkillProcess>> processes = {
        std::make_shared<Game::FaceHeroProjectileSkillProcess>(),
        std::make_shared<Game::DoubleAttackSkillProcess>(),
        std::make_shared<Game::GroundAttackSkillProcess>(),
        std::make_shared<Game::CastOnHeroSkillProcess>(),
        std::make_shared<Game::MushroomSkillProcess>(),
        std::make_shared<Game::RowArrowSkillProcess>(),
    };
    Game::BaseEnemy& bare = SpawnEnemy(50, glm::vec3(0.0f, 0.0f, 6.0f));
    for (const auto& process : processes) {
        // A new capture for every process, so that one process's message cannot satisfy the check
        // for the next.
        Engine::LogCapture log;
        process->SkillStart(&bare).Detach();
        // Leaves time for processes that wait before they look at their configuration, and for any
        // shot that should not have been made.
        Frames(80);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "without a skill configuration"));
    }
    EXPECT_TRUE(bare.castObjList().empty());
    EXPECT_TRUE(hits.empty());

    // A face-hero shot whose configuration has no template says so too.
    auto face = std::make_shared<Game::FaceHeroProjectileSkillProcess>();
    // This one does have a configuration, but its projectile template is empty, so it gets past
    // the first check and must stop at the second.
    Caster& caster = Enemy(glm::vec3(0.0f, 0.0f, 6.0f), Skill(face, {}));
    Engine::LogCapture log;
    caster.CheckSkillCast();
    Frames(60);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no projectile template"));
}

TEST_F(ProcessTest, TheShamanReleasesAnOrbFromEachOriginAndEachEndedOrbLeavesOneZone) {
    Lane();
    auto process = std::make_shared<Game::TrackPlayerProjectileSkillProcess>();
    process->speedLimit = glm::vec2(0.5f, 1.0f);
    process->existTime = -1.0f;
    std::vector<Engine::Ref<Game::TrackPlayerProjectile>> orbs;
    std::vector<Engine::Ref<Game::DOTController>> zones;
    // What an orb leaves behind when it ends; recording the zones shows how many there are and
    // whom they outlive.
    process->destroyCreateObj =
        Recording<Game::DOTController>("Remains", &zones, [](Engine::SceneObject& root) {
            root.AddComponent<Engine::BoxCollider>().SetTrigger(true);
            root.AddComponent<Game::DOTController>();
        });
    const auto orb =
        Recording<Game::TrackPlayerProjectile>("Orb", &orbs, [](Engine::SceneObject& root) {
            auto& ball = root.AddComponent<Engine::SphereCollider>();
            ball.SetRadius(0.1f);
            ball.SetTrigger(true);
            root.AddComponent<Engine::PhysicsBody>();
            root.AddComponent<Game::TrackPlayerProjectile>();
        });
    auto& shaman =
        Enemy<Game::ShamanMonsterController>(glm::vec3(0.0f, 0.0f, 9.0f), Skill(process, orb));
    // Two heads as children of the shaman, one for each expected orb.
    for (const float x : {-0.3f, 0.3f}) {
        Engine::SceneObject& head = world.CreateObject("Head", &shaman.GetSceneObject());
        head.GetTransform().SetLocalPosition(glm::vec3(x, 1.0f, 0.0f));
        shaman.projectileOrigins.emplace_back(&head);
    }
    shaman.CheckSkillCast();
    Frames(20);
    ASSERT_EQ(orbs.size(), 1u) << "after the animation delay";
    EXPECT_FLOAT_EQ(orbs[0]->damage, 20.0f);
    // The orbs do not leave together: one is out after 20 frames, the second by frame 36.
    Frames(16);
    ASSERT_EQ(orbs.size(), 2u);
    EXPECT_EQ(shaman.castObjList().size(), 2u);

    // Ends the first orb by hand as if an arrow had struck it, so the test does not depend on a
    // hit in the physics.
    orbs[0]->OnArrowHit(nullptr);
    Frames(2);
    ASSERT_EQ(zones.size(), 1u) << "shot down: one zone where it was";
    EXPECT_EQ(zones[0]->dmg, 2) << "a tenth of the attack";
    // Two orbs and one zone; the entry of the orb that was shot down still counts.
    EXPECT_EQ(shaman.castObjList().size(), 3u) << "the zone is the shaman's";

    // Three things happen at once here: the first zone goes with its shaman, the second orb is
    // taken away, and that orb still leaves a zone. This last zone does not belong to the dead
    // shaman and has to end by itself.
    Kill(shaman);
    Frames(2);
    EXPECT_FALSE(orbs[1]);
    ASSERT_EQ(zones.size(), 2u) << "the orb taken with its enemy leaves one zone";
    EXPECT_FALSE(zones[0]) << "the live shaman's zone went with its death";
    ASSERT_TRUE(zones[1]) << "the dead shaman's orb leaves a zone of its own time";
    Frames(260);  // its own time, then its shrink
    EXPECT_FALSE(zones[1]) << "it does not wait for the shaman's next life";

    // A creature without projectile origins casts nothing.
    Caster& plain = Enemy(glm::vec3(0.0f, 0.0f, 9.0f), Skill(process, orb));
    // The same process and orb template as before, cast by a creature that is no shaman, so the
    // count of two orbs must not change.
    plain.CheckSkillCast();
    Frames(60);
    EXPECT_EQ(orbs.size(), 2u);
}

}  // namespace
}  // namespace Quarn::EnemyShotsTest
