// The ordinary controller: action speed divides the cooldowns a cast sets, the enrage raises it,
// the state follows the cast skill, and one enemy's speed never reaches another's skills or the
// shared configuration.
#include <gtest/gtest.h>

#include "tests/creatures/enemy/controllers/ControllerFixture.h"

namespace Quarn::EnemyAiTest {

namespace {

using Creature::Enemy::SimpleMonsterController;

class SimpleMonsterControllerTest : public ControllerFixture {
protected:
    // Two skills: "Strike" (full cooldown 4, pause 0.5) and "Jab" (full cooldown 1).
    std::shared_ptr<EnemyConfig> MakeTwoSkillEnemy(float strikeCoolDown = 4.0f,
                                                   float strikePause = 0.5f) {
        return Config("Duelist", 100,
                      ControllerBody<SimpleMonsterController>(
                          "Body_Duelist",
                          [](Engine::SceneObject& root, SimpleMonsterController& c) {
                              Engine::SceneObject& fx =
                                  root.GetWorld().CreateObject("SpeedUp", &root);
                              fx.SetActive(false);
                              c.speedUpFX = &fx;
                          }),
                      {TimedSkill("Strike", strikeCoolDown, 100.0f, strikePause),
                       TimedSkill("Jab", 1.0f, 100.0f)});
    }

    static Skill::BaseSkill& SkillNamed(SimpleMonsterController& enemy, const std::string& name) {
        for (const auto& skill : enemy.Skills()) {
            if (skill->GetSkillName() == name) {
                return *skill;
            }
        }
        throw std::runtime_error("no skill " + name);
    }
};

struct CoolDownCase {
    int enrages;
    float strikeCoolDown;
    float strikePause;
    float jabRemaining;    // before the cast
    float expectedJab;     // after the cast
    float expectedStrike;  // the cast skill's restart
};

class ActionSpeedCoolDowns : public SimpleMonsterControllerTest,
                             public ::testing::WithParamInterface<CoolDownCase> {};

TEST_P(ActionSpeedCoolDowns, ACastPausesTheOthersAndRestartsItselfDividedByTheActionSpeed) {
    const CoolDownCase c = GetParam();
    auto& enemy =
        SpawnNow<SimpleMonsterController>(MakeTwoSkillEnemy(c.strikeCoolDown, c.strikePause),
                                          EnemyType::NormalEnemy, glm::vec3(0, 0, 5));
    for (int i = 0; i < c.enrages; ++i) {
        enemy.Crazy();
    }
    Skill::BaseSkill& jab = SkillNamed(enemy, "Jab");
    Skill::BaseSkill& strike = SkillNamed(enemy, "Strike");
    jab.SetCDTime(c.jabRemaining, -1.0f);
    enemy.CastSkill(&strike).Detach();
    EXPECT_FLOAT_EQ(jab.GetCurCDTime(), c.expectedJab);
    EXPECT_FLOAT_EQ(strike.GetCurCDTime(), c.expectedStrike);
    EXPECT_EQ(enemy.currentState, "Strike");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionSpeedCoolDowns,
    ::testing::Values(
        // Speed 1: the enemy's pause of 1 s beats the skill's 0.5; the strike waits its 4 s.
        CoolDownCase{0, 4.0f, 0.5f, 0.0f, 1.0f, 4.0f},
        // Speed 2: max(0.25, 0.5, 0) and max(0.5, 4 / 2).
        CoolDownCase{1, 4.0f, 0.5f, 0.0f, 0.5f, 2.0f},
        // A longer remaining time is kept.
        CoolDownCase{1, 4.0f, 0.5f, 0.8f, 0.8f, 2.0f},
        // Speed 3: 0.9 / 3 falls below the pause, so the strike restarts at its pause.
        CoolDownCase{2, 0.9f, 0.5f, 0.0f, 1.0f / 3.0f, 0.5f}));

TEST_F(SimpleMonsterControllerTest, AnEnragedEnemyCastsAgainTwiceAsSoonInTheFrameLoop) {
    SpawnHero(glm::vec3(0.0f));
    // Only the strike: it is cast at once, then every full cooldown.
    auto config = Config("Striker", 100, ControllerBody<SimpleMonsterController>("Body_Striker"),
                         {TimedSkill("Strike", 2.0f)});
    auto& calm =
        SpawnNow<SimpleMonsterController>(config, EnemyType::NormalEnemy, glm::vec3(0, 0, 1));
    auto& angry =
        SpawnNow<SimpleMonsterController>(config, EnemyType::NormalEnemy, glm::vec3(1, 0, 1));
    angry.Crazy();
    int calmCasts = 0;
    int angryCasts = 0;
    calm.OnChangeState.Add(
        [&calmCasts](const std::string& state, float) { calmCasts += state == "Strike" ? 1 : 0; });
    float angrySpeed = 0.0f;
    angry.OnChangeState.Add([&angryCasts, &angrySpeed](const std::string& state, float speed) {
        angryCasts += state == "Strike" ? 1 : 0;
        angrySpeed = speed;
    });
    // 4.5 s: the calm one casts at 0, 2 and 4; the enraged one at 0, 1, 2, 3 and 4, counting from
    // the frames the two started on.
    Frames(270);
    EXPECT_EQ(calmCasts, 3);
    EXPECT_EQ(angryCasts, 5);
    EXPECT_FLOAT_EQ(angrySpeed, 2.0f) << "the animation plays at the action speed";
    EXPECT_FLOAT_EQ(config->Skills[0]->coolDown(), 2.0f) << "the shared asset is untouched";
    EXPECT_FLOAT_EQ(calm.GetActionCoef(), 1.0f);
}

TEST_F(SimpleMonsterControllerTest, TheSpeedUpEffectShowsExactlyAboveSpeedOneAndNotInTheNextLife) {
    auto config = MakeTwoSkillEnemy();
    auto& enemy =
        SpawnNow<SimpleMonsterController>(config, EnemyType::NormalEnemy, glm::vec3(0, 0, 5));
    Engine::SceneObject& fx = *enemy.speedUpFX.Get();
    const std::pair<float, bool> cases[] = {
        {1.5f, true}, {1.0f, false}, {0.5f, false}, {3.0f, true}};
    for (const auto& [speed, shown] : cases) {
        enemy.SetActionSpeed(speed);
        EXPECT_EQ(fx.ActiveSelf(), shown) << "speed " << speed;
    }
    enemy.Crazy();
    EXPECT_FLOAT_EQ(enemy.GetActionCoef(), 4.0f);
    EnemyTest::EnemyFixture::Kill(enemy);
    Frames(1);
    auto& again =
        SpawnNow<SimpleMonsterController>(config, EnemyType::NormalEnemy, glm::vec3(0, 0, 5));
    ASSERT_EQ(&again, &enemy) << "the pool hands the same body out again";
    EXPECT_FLOAT_EQ(again.GetActionCoef(), 1.0f);
    EXPECT_FALSE(fx.ActiveSelf()) << "the last life's enrage is not shown";
}

}  // namespace

}  // namespace Quarn::EnemyAiTest
