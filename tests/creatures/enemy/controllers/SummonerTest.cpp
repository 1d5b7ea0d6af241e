// The summoner fills its slots through its summon wave, lists its live summons, shares its
// enrage with them and takes them with it; summons never attach to a summoner that has died.
#include <gtest/gtest.h>

#include <cmath>

#include "creatures/enemy/boss/SummonerMonsterController.h"
#include "enemy_skills/processes/SummonEnemySkillProcess.h"
#include "tests/creatures/enemy/controllers/ControllerFixture.h"

namespace Quarn::EnemyAiTest {

namespace {

using Creature::Enemy::SimpleMonsterController;
using Creature::Enemy::SummonerMonsterController;

// Slot offsets from the summoner, by role.
const glm::vec3 kMid[] = {{-1.0f, 0.0f, -1.0f}, {1.0f, 0.0f, -1.0f}};
const glm::vec3 kLong[] = {{0.0f, 0.0f, 1.5f}};
const glm::vec3 kShield[] = {{0.0f, 0.0f, -2.0f}};
// The offsets keep the slots well apart: the closest pair, the shield slot and either melee slot,
// are about 1.17 apart. That is more than twice the half unit within which a summon holds a slot,
// so one summon can never hold two. Keep that spacing when changing an offset.
const glm::vec3 kMelee[] = {{-0.6f, 0.0f, -3.0f}, {0.6f, 0.0f, -3.0f}};

class SummonerTest : public ControllerFixture {
protected:
    // The wave is built afresh for each test, because its timings are set here and its effect
    // template counts into this fixture. The short delays let a whole wave finish within two
    // seconds of frames.
    void SetUp() override {
        ControllerFixture::SetUp();
        minion = Config("Minion", 40, ControllerBody<SimpleMonsterController>("Body_Minion"));
        wave = std::make_shared<Skill::SummonAllEnemySkillProcess>();
        wave->fxDelaySummon = 0.1f;
        wave->summonIntervalTime = 0.1f;
        wave->summonFX =
            Engine::ObjectTemplate("SummonFX", [this](Engine::SceneObject&) { ++effects; });
    }

    // Builds a boss with six slots, all served by the same minion configuration. Without the wave
    // it has no skill at all, so a test that attaches summons by hand knows exactly which ones are
    // there. The body callback captures the fixture and reads its minion when it runs, so SetUp
    // must have made it by then.
    std::shared_ptr<EnemyConfig> SummonerConfig(bool withWave) {
        auto body = ControllerBody<SummonerMonsterController>(
            "Body_Summoner", [this](Engine::SceneObject& root, SummonerMonsterController& boss) {
                // The parameter is generic because the offset arrays differ in length: bound by
                // reference, an array keeps its size and the range loop works on it. Slots are
                // children of the boss with local offsets, so they move with it. For a boss at z 8
                // the long-range slot lies at z 9.5.
                const auto slots = [&root](const auto& offsets) {
                    std::vector<Engine::Ref<Engine::SceneObject>> made;
                    for (const glm::vec3& offset : offsets) {
                        Engine::SceneObject& slot = root.GetWorld().CreateObject("Slot", &root);
                        slot.GetTransform().SetLocalPosition(offset);
                        made.emplace_back(&slot);
                    }
                    return made;
                };
                boss.midRangeEnemyPos = slots(kMid);
                boss.longRangeEnemyPos = slots(kLong);
                boss.shieldEnemyPos = slots(kShield);
                boss.meleeEnemyPos = slots(kMelee);
                boss.midRangeEnemyConfig = minion;
                boss.longRangeEnemyConfig = minion;
                boss.shieldEnemyConfig = minion;
                boss.meleeEnemyConfig = minion;
            });
        std::vector<std::shared_ptr<const Skill::SkillConfig>> skills;
        if (withWave) {
            // The cooldown of 100 s is far longer than a test runs, so the wave is cast once and
            // the number of summons stays that of a single wave.
            skills.push_back(TimedSkill("SummonAll", 100.0f, 100.0f, 0.0f, wave));
        }
        return Config("Summoner", 300, std::move(body), std::move(skills));
    }

    /// A free minion at that position, not yet under anyone's control.
    SimpleMonsterController& Minion(const glm::vec3& position) {
        return SpawnNow<SimpleMonsterController>(minion, EnemyType::NormalEnemy, position);
    }

    std::shared_ptr<EnemyConfig> minion;
    std::shared_ptr<Skill::SummonAllEnemySkillProcess> wave;
    int effects = 0;
};

// The wave needs 0.4 s plus six times 0.2 s, which is 1.6 s or 96 frames. The 120 frames stepped
// here leave 24 spare for the last minion to come out of its pool.
TEST_F(SummonerTest, TheWaveFillsEverySlotWithAControlledSummonOfTheDifficultysHealth) {
    SpawnHero(glm::vec3(0.0f));
    const glm::vec3 at(0.0f, 0.0f, 8.0f);
    auto& boss =
        SpawnNow<SummonerMonsterController>(SummonerConfig(true), EnemyType::NormalBoss, at);
    // 0.4 s, then six entries of 0.2 s each, and a frame for the minions' pool.
    Frames(120);
    ASSERT_EQ(boss.Summons().size(), 6u);
    EXPECT_EQ(effects, 6);
    // A quarter of the difficulty scales the minion's 40 health, so it gets 10 health per point of
    // difficulty. The expected value is rounded to the nearest integer rather than truncated, and
    // the controller has to agree with that.
    const float hpCoef = run->GetCurrentDifficulty() * 0.25f;
    std::vector<glm::vec3> expected;
    const auto add = [&expected, &at](const auto& offsets) {
        for (const glm::vec3& offset : offsets) {
            expected.push_back(at + offset);
        }
    };
    add(kMid);
    add(kLong);
    add(kShield);
    add(kMelee);
    for (const auto& summon : boss.Summons()) {
        ASSERT_NE(summon.Get(), nullptr);
        EXPECT_EQ(summon->EnemyType(), EnemyType::NormalEnemy);
        EXPECT_EQ(summon->MaxHealth(), static_cast<std::int64_t>(std::nearbyint(40.0f * hpCoef)));
        const glm::vec3 p = summon->GetTransform().Position();
        const auto near = std::count_if(expected.begin(), expected.end(), [&p](const glm::vec3& e) {
            return glm::distance(e, p) < 0.01f;
        });
        EXPECT_EQ(near, 1) << "each summon stands on its own slot";
    }
    // Full slots are skipped by the empty-slot roles; the melee slots are always listed.
    EXPECT_EQ(boss.GetAllPositionEmptyEnemyData().size(), 2u);
    // The attack list covers the mid and long-range slots, the defense list the shield slot. Both
    // are empty once their slots are held, while the move-forward list below still gives both
    // melee slots although summons stand on them.
    EXPECT_TRUE(boss.GetNextSummonedAttackEnemyData().empty());
    EXPECT_TRUE(boss.GetNextSummonedDefenseEnemyData().empty());
    EXPECT_EQ(boss.GetMoveForwardEnemyData().size(), 2u);
}

struct SlotCase {
    float distance;
    bool active;
    bool occupied;
};

class SlotSearch : public SummonerTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(SlotSearch, ASlotIsTakenOnlyByALiveSummonCloserThanHalfAUnit) {
    const SlotCase c = GetParam();
    const glm::vec3 at(0.0f, 0.0f, 8.0f);
    auto& boss =
        SpawnNow<SummonerMonsterController>(SummonerConfig(false), EnemyType::NormalBoss, at);
    // The slot's x is 0, so the offset of 0.5 is exact and the boundary case does not hang on
    // rounding. Even the farthest summon stays over a unit from the other slots, so a change in
    // the counts comes from the shield slot alone.
    const glm::vec3 shieldSlot = at + kShield[0];
    auto& summon = Minion(shieldSlot + glm::vec3(c.distance, 0.0f, 0.0f));
    ASSERT_TRUE(boss.AddControlledSummon(&summon));
    // The summon is attached while active and switched off afterwards. It is therefore still under
    // the boss's control in the inactive case, and what frees the slot is its state, not its
    // absence from the list.
    summon.GetSceneObject().SetActive(c.active);
    EXPECT_EQ(boss.GetNextSummonedDefenseEnemyData().size(), c.occupied ? 0u : 1u);
    // The six are two mid, one long-range, one shield and two melee slots. A held shield slot
    // leaves five.
    EXPECT_EQ(boss.GetAllPositionEmptyEnemyData().size(), c.occupied ? 5u : 6u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlotSearch,
                         ::testing::Values(SlotCase{0.0f, true, true}, SlotCase{0.49f, true, true},
                                           SlotCase{0.5f, true, false},
                                           SlotCase{0.0f, false, false}));

TEST_F(SummonerTest, AMissingRoleConfigurationGivesNoEntriesForThatRole) {
    auto& boss = SpawnNow<SummonerMonsterController>(SummonerConfig(false), EnemyType::NormalBoss,
                                                     glm::vec3(0, 0, 8));
    // Both ways for a role to be unusable are tried on the spawned boss: no configuration for its
    // slots, and no slots for its configuration. Either one must give an empty result for that
    // role, not entries with nothing to spawn. The attack list drops from three entries to the
    // single long-range one.
    boss.midRangeEnemyConfig = nullptr;
    boss.meleeEnemyPos.clear();
    EXPECT_EQ(boss.GetNextSummonedAttackEnemyData().size(), 1u) << "the long-range slot only";
    EXPECT_TRUE(boss.GetMoveForwardEnemyData().empty());
}

TEST_F(SummonerTest, TheEnrageReachesEverySummonAndSummonsAddedLater) {
    auto& boss = SpawnNow<SummonerMonsterController>(SummonerConfig(false), EnemyType::NormalBoss,
                                                     glm::vec3(0, 0, 8));
    auto& first = Minion(glm::vec3(3, 0, 8));
    auto& second = Minion(glm::vec3(4, 0, 8));
    boss.AddControlledSummon(&first);
    boss.AddControlledSummon(&second);
    boss.Crazy();
    EXPECT_FLOAT_EQ(first.GetActionCoef(), 2.0f);
    EXPECT_FLOAT_EQ(second.GetActionCoef(), 2.0f);
    auto& late = Minion(glm::vec3(5, 0, 8));
    // Attaching hands over the boss's present speed. This minion was spawned after the enrage and
    // still had speed 1, so it can reach 2 here only through the attachment.
    boss.AddControlledSummon(&late);
    EXPECT_FLOAT_EQ(late.GetActionCoef(), 2.0f);

    // The enrage skill process does the same through a cast.
    Skill::SummonedEnemyCrazySkillProcess crazy;
    // The process is detached and no frame is stepped before the checks, so the enrage has to
    // happen before the process first waits. It adds one more step to everybody: 2 becomes 3.
    crazy.SkillStart(&boss).Detach();
    EXPECT_FLOAT_EQ(boss.GetActionCoef(), 3.0f);
    EXPECT_FLOAT_EQ(late.GetActionCoef(), 3.0f);
}

TEST_F(SummonerTest, ItsDeathTakesEveryLiveSummonWithItAndASummonsDeathLeavesTheList) {
    CountRunDeaths();
    auto& boss = SpawnNow<SummonerMonsterController>(SummonerConfig(false), EnemyType::NormalBoss,
                                                     glm::vec3(0, 0, 8));
    std::vector<SimpleMonsterController*> summons;
    for (int i = 0; i < 4; ++i) {
        summons.push_back(&Minion(glm::vec3(static_cast<float>(i), 0.0f, 9.0f)));
        boss.AddControlledSummon(summons.back());
    }
    // This death comes first to show that a summon can leave the list on its own without touching
    // the boss or the other three. It also accounts for the first 1 in the sum below.
    Kill(*summons[3]);
    EXPECT_EQ(boss.Summons().size(), 3u);
    EXPECT_EQ(RunDeaths(), 1);
    Kill(boss);
    EXPECT_EQ(RunDeaths(), 1 + 1 + 3) << "the boss, then its three live summons";
    EXPECT_TRUE(boss.Summons().empty());
    // No frame passes between the boss's death and these checks, so its summons must die within
    // the same call. The fourth is left out because it was killed earlier.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(summons[static_cast<std::size_t>(i)]->IsDead());
    }
}

TEST_F(SummonerTest, ASummonNeverAttachesToASummonerThatHasDied) {
    SpawnHero(glm::vec3(0.0f));
    auto config = SummonerConfig(true);
    auto& boss =
        SpawnNow<SummonerMonsterController>(config, EnemyType::NormalBoss, glm::vec3(0, 0, 8));
    // Two entries in: then the boss dies in the middle of its wave.
    Frames(24 + 12 + 12 + 6);
    // The 54 frames are 24 of lead-in, 12 for each of two entries and 6 into the third, so the
    // wave is cut off between two summons. The size is taken before the kill as the reference for
    // the check after it. The bounds on the list are loose because a minion may need another frame
    // to arrive.
    const std::size_t before = spawned.size();
    ASSERT_GE(boss.Summons().size(), 1u);
    ASSERT_LT(boss.Summons().size(), 6u);
    // The number must be read while this life is still running, since it stands for a request made
    // before the death and answered after the respawn.
    const std::uint64_t life = boss.LifeNumber();
    Kill(boss);
    // The rest of the wave would have needed 42 frames, so 120 are enough for any summon still on
    // its way to show up.
    Frames(120);
    EXPECT_EQ(spawned.size(), before) << "the wave stops with its summoner";
    EXPECT_TRUE(boss.Summons().empty());

    auto& free = Minion(glm::vec3(3, 0, 8));
    EXPECT_FALSE(boss.AddControlledSummon(&free)) << "a dead summoner takes no summon";
    // Spawned again from its pool, it does not take a summon asked for by its last life.
    auto& again =
        SpawnNow<SummonerMonsterController>(config, EnemyType::NormalBoss, glm::vec3(0, 0, 8));
    // The pool returns the same object, so a pointer to the boss cannot tell its two lives apart.
    // The life number can: the old one is refused and the current one accepted, for the same
    // minion, which shows that a refusal leaves it free to be attached.
    ASSERT_EQ(&again, &boss);
    auto& late = Minion(glm::vec3(4, 0, 8));
    EXPECT_FALSE(again.AddControlledSummon(&late, life));
    EXPECT_TRUE(again.AddControlledSummon(&late, again.LifeNumber()));
}

TEST_F(SummonerTest, OneSummonersEnrageLeavesAnotherOfTheSameConfigurationAlone) {
    auto config = SummonerConfig(false);
    auto& angry =
        SpawnNow<SummonerMonsterController>(config, EnemyType::NormalBoss, glm::vec3(0, 0, 8));
    auto& calm =
        SpawnNow<SummonerMonsterController>(config, EnemyType::NormalBoss, glm::vec3(3, 0, 8));
    auto& calmSummon = Minion(glm::vec3(3, 0, 9));
    calm.AddControlledSummon(&calmSummon);
    // Both bosses are alive and come from one configuration object, so a speed written there, or a
    // summon list shared between them, would show up on the calm boss or on its summon.
    angry.Crazy();
    EXPECT_FLOAT_EQ(calm.GetActionCoef(), 1.0f);
    EXPECT_FLOAT_EQ(calmSummon.GetActionCoef(), 1.0f);
    EXPECT_EQ(config->MaxHealth, 300);
}

}  // namespace

}  // namespace Quarn::EnemyAiTest
