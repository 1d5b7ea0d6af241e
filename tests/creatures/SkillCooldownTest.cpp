// Skill availability and the cooldown counters: time run down by the frame ticker, kills
// counted on the run's enemy deaths, events on the skill and on the run's hero.
#include <string>
#include <vector>

#include "CreatureFixture.h"

namespace Quarn::CreatureTest {

namespace {

constexpr float kDt = 1.0f / 60.0f;

class SkillCooldownTest : public RunFixture {
protected:
    /// Records the hero's counter events as text.
    void Listen(Game::BaseHero& hero) {
        hero.OnSetSkillCDTime.Add(
            [this](Skill::BaseSkill*, float t) { events.push_back("set " + Num(t)); });
        hero.OnSkillCDTimeReady.Add([this](Skill::BaseSkill*) { events.push_back("ready"); });
        hero.OnSetSkillEnemyCount.Add(
            [this](Skill::BaseSkill*, float t) { events.push_back("kills target " + Num(t)); });
        hero.OnUpdateSkillEnemyCount.Add(
            [this](Skill::BaseSkill*, int n) { events.push_back("kills " + std::to_string(n)); });
        hero.OnSkillEnemyCountReady.Add(
            [this](Skill::BaseSkill*) { events.push_back("kills ready"); });
    }
    static std::string Num(float v) { return std::to_string(static_cast<int>(v * 10.0f)); }
    std::unique_ptr<Skill::BaseSkill> Make(const std::shared_ptr<Skill::SkillConfig>& config) {
        return config->Create(*hero);
    }
    void KillOne() { SpawnEnemy(1).OnHealthValueChange.Invoke(nullptr, {}, -1, false, false); }

    void SetUp() override {
        RunFixture::SetUp();
        hero = &SpawnHero();
        hero->SetEnabled(false);  // only the counters tick
    }

    Game::BaseHero* hero = nullptr;
    std::vector<std::string> events;
};

TEST_F(SkillCooldownTest, AReadyTimeCounterReportsMinusDtAndReadyOnEveryFrame) {
    auto skill = Make(MakeSkill("s", {{SkillCDType::Time, 2.0f}}));
    std::vector<float> updates;
    int finished = 0;
    skill->OnCDUpdate.Add([&updates](float c) { updates.push_back(c); });
    skill->OnCDFinish.Add([&finished] { ++finished; });
    Listen(*hero);
    EXPECT_TRUE(skill->IsAvailable()) << "a new time counter starts ready";
    Frames(3);
    ASSERT_EQ(updates.size(), 3u);
    for (float c : updates) {
        EXPECT_FLOAT_EQ(c, -kDt);
    }
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"ready", "ready", "ready"}));
}

TEST_F(SkillCooldownTest, ARestartedCounterIsReadyOnTheFrameThatReachesItsTime) {
    auto skill = Make(MakeSkill("s", {{SkillCDType::Time, 0.5f}}));
    skill->SetFullCD(1.0f);
    EXPECT_FALSE(skill->IsAvailable());
    int frames = 0;
    while (!skill->IsAvailable() && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
}

TEST_F(SkillCooldownTest, APausedGameHoldsTheRemainingTime) {
    auto skill = Make(MakeSkill("s", {{SkillCDType::Time, 1.0f}}));
    skill->SetFullCD(1.0f);
    world.GetTime().timeScale = 0.0f;
    std::vector<float> updates;
    skill->OnCDUpdate.Add([&updates](float c) { updates.push_back(c); });
    Frames(5);
    EXPECT_FLOAT_EQ(skill->GetCurCDTime(), 1.0f);
    EXPECT_EQ(updates, std::vector<float>(5, 1.0f));
}

TEST_F(SkillCooldownTest, AKillCounterReportsItsTargetThenCountsEveryDeath) {
    Listen(*hero);
    auto skill = Make(MakeSkill("k", {{SkillCDType::KillEnemy, 3.7f}}));
    EXPECT_EQ(events, (std::vector<std::string>{"kills target 37", "kills 3"}));
    EXPECT_TRUE(skill->IsAvailable());
    events.clear();
    skill->SetFullCD(1.0f);
    EXPECT_FLOAT_EQ(skill->fullKillAmount, 3.7f) << "the truncation is only of the target";
    EXPECT_FALSE(skill->IsAvailable());
    for (int i = 0; i < 4; ++i) {
        KillOne();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"kills target 30", "kills 1", "kills 2", "kills 3",
                                                "kills ready", "kills 4", "kills ready"}));
    EXPECT_TRUE(skill->IsAvailable());
}

TEST_F(SkillCooldownTest, OnlyTheFirstCounterOfAKindIsDriven) {
    auto skill = Make(MakeSkill("two", {{SkillCDType::Time, 2.0f}, {SkillCDType::Time, 9.0f}}));
    EXPECT_FLOAT_EQ(skill->fullCDTime, 2.0f);
    skill->SetFullCD(1.0f);
    EXPECT_FLOAT_EQ(skill->GetFullCDTime(), 2.0f);
    EXPECT_FLOAT_EQ(skill->skillCDManager.counters()[1]->CurValue(), 0.0f);
    // SetCDTime with a full time also restarts a kill counter at 0 of 0, which is ready.
    auto mixed = Make(MakeSkill("mixed", {{SkillCDType::Time, 2.0f}, {SkillCDType::KillEnemy, 3}}));
    mixed->SetFullCD(1.0f);
    mixed->SetCDTime(0.0f, 4.0f);
    EXPECT_TRUE(mixed->IsAvailable());
    EXPECT_FLOAT_EQ(mixed->GetFullCDTime(), 4.0f);
}

TEST_F(SkillCooldownTest, InitialDisableWaitsForTheFullCooldownAndResetFreesTime) {
    auto config = MakeSkill("late", {{SkillCDType::Time, 0.1f}, {SkillCDType::KillEnemy, 1.0f}});
    config->InitialDisable = true;
    auto skill = Make(config);
    EXPECT_FALSE(skill->IsAvailable());
    Frames(7);
    EXPECT_FALSE(skill->IsAvailable()) << "the kill target is not reached yet";
    KillOne();
    EXPECT_TRUE(skill->IsAvailable());
    skill->Reset();
    EXPECT_FALSE(skill->IsAvailable()) << "a reset kill counter counts again from 0";
    EXPECT_FLOAT_EQ(skill->GetCurCDTime(), 0.0f);
}

TEST_F(SkillCooldownTest, AddMaxCdWaitsForTheNextRestartAndNeverTouchesTheSharedConfig) {
    auto config = MakeSkill("shared", {{SkillCDType::Time, 2.0f}});
    auto first = Make(config);
    auto second = Make(config);
    first->AddMaxCD(3.0f);
    EXPECT_FLOAT_EQ(first->GetFullCDTime(), 2.0f);
    first->SetFullCD(1.0f);
    second->SetFullCD(1.0f);
    EXPECT_FLOAT_EQ(first->GetCurCDTime(), 5.0f);
    EXPECT_FLOAT_EQ(second->GetCurCDTime(), 2.0f);
    EXPECT_FLOAT_EQ(config->coolDown(), 2.0f);
    first->AddCurCD(-9.0f);
    EXPECT_TRUE(first->IsAvailable()) << "a negative remaining time is ready at once";
}

TEST_F(SkillCooldownTest, CountersOfAReleasedEnemyStopTicking) {
    const std::size_t before = ticker->OnFrameUpdate.Count();
    auto skills = std::vector<std::shared_ptr<Skill::SkillConfig>>{
        MakeSkill("bite", {{SkillCDType::Time, 1.0f}}),
        MakeSkill("roar", {{SkillCDType::KillEnemy, 2.0f}})};
    Game::BaseEnemy& enemy = SpawnEnemy(5, glm::vec3(0.0f), skills);
    enemy.SetDestroyAction([] {});  // back to its pool, the object lives on
    EXPECT_EQ(ticker->OnFrameUpdate.Count(), before + 1);
    const std::size_t deathHandlers = run->OnEnemyDeath.Count();
    enemy.OnHealthValueChange.Invoke(nullptr, {}, -5, false, false);
    EXPECT_EQ(ticker->OnFrameUpdate.Count(), before);
    EXPECT_EQ(run->OnEnemyDeath.Count(), deathHandlers - 1);
    // Ten spawns from the pool leave one set of counters.
    for (int i = 0; i < 10; ++i) {
        enemy.Init(MakeCreature(5, skills), 1.0f, 1.0f);
    }
    EXPECT_EQ(ticker->OnFrameUpdate.Count(), before + 1);
}

TEST_F(SkillCooldownTest, ASkillWithoutCooldownsIsAlwaysReady) {
    auto skill = Make(MakeSkill("free"));
    skill->SetFullCD(3.0f);
    skill->SetCDTime(5.0f, -1.0f);
    EXPECT_TRUE(skill->IsAvailable());
    EXPECT_FLOAT_EQ(skill->GetCurCDTime(), 0.0f);
}

}  // namespace

}  // namespace Quarn::CreatureTest
