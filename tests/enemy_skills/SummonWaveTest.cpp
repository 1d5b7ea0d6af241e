// The summon waves other than the full one: what each fills and how it scales its summons, a
// wave without its effect, and a wave that goes on after its summoner died.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "creatures/enemy/boss/SummonerMonsterController.h"
#include "enemy_skills/processes/SummonEnemySkillProcess.h"
#include "engine/core/LogCapture.h"
#include "tests/enemy_skills/ProcessFixture.h"

namespace Quarn::EnemySkillsTest {
namespace {

using Creature::Enemy::SummonerMonsterController;
using EnemyAiTest::ControllerBody;

class SummonWaveTest : public ProcessFixture {
protected:
    void SetUp() override {
        ProcessFixture::SetUp();
        SpawnHero(glm::vec3(0.0f));
        // Every role summons this one config, so all summons are measured against the same 40
        // health and 5 attack before scaling.
        minion = EnemyAiTest::Config("Minion", 40, ControllerBody<SimpleMonsterController>("M"));
    }

    // A summoner with one slot per role, each role the minion, casting the wave.
    SummonerMonsterController& Summoner(std::shared_ptr<Skill::SummonWaveSkillProcess> wave) {
        // Both waits are cut to 0.1 s so that even the wave of four is over well within the two
        // seconds the tests run.
        wave->fxDelaySummon = 0.1f;
        wave->summonIntervalTime = 0.1f;
        // Read once, here, so a test must set the flag before it calls this method.
        if (!withoutEffect) {
            wave->summonFX = Engine::ObjectTemplate("Fx", [this](Engine::SceneObject&) { ++fx; });
        }
        // The callback runs while the summoner's body is being built, so the slots and configs are
        // in place before it can cast.
        auto body = ControllerBody<SummonerMonsterController>(
            "Body_Summoner", [this](Engine::SceneObject& root, SummonerMonsterController& boss) {
                // Makes one empty object as a child of the summoner and returns it as a list of
                // one. The positions are local, so the slots move and turn with the summoner.
                const auto slot = [&root](const glm::vec3& at) {
                    Engine::SceneObject& made = root.GetWorld().CreateObject("Slot", &root);
                    made.GetTransform().SetLocalPosition(at);
                    return std::vector<Engine::Ref<Engine::SceneObject>>{
                        Engine::Ref<Engine::SceneObject>(&made)};
                };
                boss.midRangeEnemyPos = slot({-1.0f, 0.0f, -1.0f});
                boss.longRangeEnemyPos = slot({0.0f, 0.0f, 1.5f});
                boss.shieldEnemyPos = slot({0.0f, 0.0f, -2.0f});
                boss.meleeEnemyPos = slot({0.6f, 0.0f, -3.0f});
                boss.midRangeEnemyConfig = minion;
                boss.longRangeEnemyConfig = minion;
                boss.shieldEnemyConfig = minion;
                boss.meleeEnemyConfig = minion;
            });
        // The cooldown of 1000 s keeps the wave to a single cast in a test.
        auto config = EnemyAiTest::Config(
            "Summoner", 300, std::move(body),
            {EnemyAiTest::TimedSkill("Wave", 1000.0f, 0.0f, 0.0f, std::move(wave))});
        return SpawnNow<SummonerMonsterController>(config, EnemyType::NormalBoss,
                                                   glm::vec3(0, 0, 8));
    }

    std::shared_ptr<EnemyConfig> minion;
    bool withoutEffect = false;
    // Counts the summon effects made, one for each call of the template's callback.
    int fx = 0;
};

// One row per kind of wave: how to make it, how many slots it fills and how its summons are
// scaled.
struct WaveCase {
    const char* name;
    // A function instead of a finished process, so each test gets a fresh one and nothing is built
    // when the table is set up.
    std::shared_ptr<Skill::SummonWaveSkillProcess> (*make)();
    std::size_t summons;
    float hpPerDifficulty;
    bool attackFollowsHealth;  // attack x health coefficient x 0.1, else the configured attack
};

// Gives every wave type the same signature, so that its address fits the table's function pointer.
template <class W>
std::shared_ptr<Skill::SummonWaveSkillProcess> Make() {
    return std::make_shared<W>();
}

class WaveKinds : public SummonWaveTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(WaveKinds, EachWaveFillsItsOwnSlotsAndScalesItsSummons) {
    const WaveCase c = GetParam();
    auto& boss = Summoner(c.make());
    Cast(boss);
    Seconds(2.0f);
    ASSERT_EQ(boss.Summons().size(), c.summons) << c.name;
    // The difficulty is read from the run, so the expectation follows it. At difficulty 1, for
    // instance, a factor of 0.25 would give 10 health from 40, and the attack wave's summons would
    // have 5 x 0.025 = 0.125 attack.
    const float hpCoef = run->GetCurrentDifficulty() * c.hpPerDifficulty;
    const float atkCoef = c.attackFollowsHealth ? hpCoef * 0.1f : 1.0f;
    for (const auto& summon : boss.Summons()) {
        // nearbyint rounds a half to the even number in the default rounding mode, so exact halves
        // do not always go up.
        EXPECT_EQ(summon->MaxHealth(), static_cast<std::int64_t>(std::nearbyint(40.0f * hpCoef)))
            << c.name;
        EXPECT_FLOAT_EQ(summon->Attack(), 5.0f * atkCoef) << c.name;
    }
    // Each summon comes with exactly one effect.
    EXPECT_EQ(fx, static_cast<int>(c.summons));
}

INSTANTIATE_TEST_SUITE_P(
    Waves, WaveKinds,
    ::testing::Values(
        WaveCase{"all", &Make<Skill::SummonAllEnemySkillProcess>, 4u, 0.25f, false},
        WaveCase{"forward", &Make<Skill::SummonMoveForwardEnemySkillProcess>, 1u, 0.25f, false},
        WaveCase{"attack", &Make<Skill::SummonAttackEnemySkillProcess>, 2u, 0.25f, true},
        WaveCase{"defense", &Make<Skill::SummonDefenseEnemySkillProcess>, 1u, 0.8f, false}),
    [](const ::testing::TestParamInfo<WaveCase>& info) { return std::string(info.param.name); });

TEST_F(SummonWaveTest, AWaveWithoutItsEffectSaysSoAndSummonsNothing) {
    withoutEffect = true;
    auto& boss = Summoner(std::make_shared<Skill::SummonAllEnemySkillProcess>());
    Engine::LogCapture log;
    // Taken after the summoner itself was spawned, so any growth from here on would come from the
    // wave.
    const std::size_t before = spawned.size();
    Cast(boss);
    Seconds(2.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "has no summon effect"));
    EXPECT_EQ(spawned.size(), before);
    EXPECT_TRUE(boss.Summons().empty());
}

TEST_F(SummonWaveTest, AWaveGoesOnAfterItsSummonerDiedAndItsLateSummonsStayInTheRun) {
    auto& boss = Summoner(std::make_shared<Skill::SummonAllEnemySkillProcess>());
    // Counting has to start before the kill below, or the summoner's death would be missed.
    CountRunDeaths();
    // The summoner falls just as its first summon is made, before the summon is handed over;
    // its death and its pool's despawn do not stop the wave.
    std::vector<Game::BaseEnemy*> landed;
    // The kill happens inside the spawner's own callback, in the middle of the wave. Entries are
    // added before the size is checked, so the summoner is killed once, on the first summon, and
    // the later ones only add to the list.
    spawner->OnGenerateEnemy.Add([&boss, &landed](Game::BaseEnemy* enemy) {
        if (enemy == &boss) {
            return;
        }
        landed.push_back(enemy);
        if (landed.size() == 1) {
            Kill(boss);
        }
    });
    Cast(boss);
    Seconds(3.0f);
    EXPECT_FALSE(boss.IsActiveAndEnabled()) << "back in its pool";
    ASSERT_EQ(landed.size(), 4u) << "every entry of the wave is summoned";
    EXPECT_TRUE(boss.Summons().empty()) << "a dead summoner controls nothing";
    for (Game::BaseEnemy* summon : landed) {
        EXPECT_TRUE(summon->IsActiveAndEnabled() && !summon->IsDead())
            << "a late summon stays in the run as an enemy of its own";
    }
    // Only the summoner's death counts; the four summons are still alive.
    EXPECT_EQ(RunDeaths(), 1);
}

TEST_F(SummonWaveTest, TwoEnragesTakeTheSummonerAndItsSummonsToThreeTimesTheirSpeed) {
    auto& boss = Summoner(std::make_shared<Skill::SummonAllEnemySkillProcess>());
    Cast(boss);
    Seconds(2.0f);
    // Must hold before the loop below, which would pass without checking anything if there were no
    // summons.
    ASSERT_EQ(boss.Summons().size(), 4u);
    Skill::SummonedEnemyCrazySkillProcess crazy;
    // The same process is started twice and the speed is read with no frame in between, so each
    // start has to take effect before it first waits.
    crazy.SkillStart(&boss).Detach();
    crazy.SkillStart(&boss).Detach();
    EXPECT_FLOAT_EQ(boss.ActionSpeedCoef(), 3.0f);
    for (const auto& summon : boss.Summons()) {
        EXPECT_FLOAT_EQ(summon->ActionSpeedCoef(), 3.0f);
    }
}

}  // namespace
}  // namespace Quarn::EnemySkillsTest
