// Skill availability and the cooldown counters: time run down by the frame ticker, kills
// counted on the run's enemy deaths, events on the skill and on the run's hero.
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CreatureFixture.h"

namespace Quarn::CreatureTest {

namespace {

// The game time of one frame at time scale 1, which the expected counter values below are built
// from.
constexpr float kDt = 1.0f / 60.0f;

class SkillCooldownTest : public RunFixture {
protected:
    /// Records the hero's counter events as text.
    void Listen(Game::BaseHero& hero) {
        // Call this before Make when the events of a skill's creation matter, as for a kill
        // counter, which reports its target and count while it is being made.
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
    // Gives tenths as a whole number, cutting off the rest, so that the texts compare exactly: 3.7
    // becomes "37" and 3 becomes "30".
    static std::string Num(float v) { return std::to_string(static_cast<int>(v * 10.0f)); }
    // The caller owns the skill, and its counters tick for as long as it lives. It is bound to the
    // fixture's hero, so SetUp must have run.
    std::unique_ptr<Skill::BaseSkill> Make(const std::shared_ptr<Skill::SkillConfig>& config) {
        return config->Create(*hero);
    }
    // The enemy has 1 health and loses 1, so it dies at once and the run's death event reaches the
    // kill counters without a frame passing.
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
    // The remaining time is 0, and a tick takes one frame off it before reporting. The value
    // doesn't add up to -2 or -3 frames, because the counter goes back to 0 after the report.
    for (float c : updates) {
        EXPECT_FLOAT_EQ(c, -kDt);
    }
    EXPECT_EQ(finished, 3);
    // Readiness is raised again on each of the three frames, not just when the counter becomes
    // ready, so a listener must bear repeats.
    EXPECT_EQ(events, (std::vector<std::string>{"ready", "ready", "ready"}));
}

TEST_F(SkillCooldownTest, ARestartedCounterIsReadyOnTheFrameThatReachesItsTime) {
    auto skill = Make(MakeSkill("s", {{SkillCDType::Time, 0.5f}}));
    skill->SetFullCD(1.0f);
    EXPECT_FALSE(skill->IsAvailable());
    int frames = 0;
    // The bound of 100 ends the test with a failed count should the skill stay unavailable. The
    // expected number is 0.5 s at 60 frames a second, which is 30.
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
    // A paused frame still sends its update, with the remaining time unchanged, so listeners hear
    // five times 1.0 rather than nothing.
    EXPECT_EQ(updates, std::vector<float>(5, 1.0f));
}

TEST_F(SkillCooldownTest, AKillCounterReportsItsTargetThenCountsEveryDeath) {
    Listen(*hero);
    auto skill = Make(MakeSkill("k", {{SkillCDType::KillEnemy, 3.7f}}));
    // The target is reported as configured, 3.7, but the count starts at the whole number 3. That
    // makes the new counter ready, though no readiness event is raised for it.
    EXPECT_EQ(events, (std::vector<std::string>{"kills target 37", "kills 3"}));
    EXPECT_TRUE(skill->IsAvailable());
    events.clear();
    skill->SetFullCD(1.0f);
    EXPECT_FLOAT_EQ(skill->fullKillAmount, 3.7f) << "the truncation is only of the target";
    EXPECT_FALSE(skill->IsAvailable());
    for (int i = 0; i < 4; ++i) {
        KillOne();
    }
    // After the restart the target is cut to 3, so the third death is enough. The restart reports
    // the target but no count of 0, and a fourth death is still counted and raises readiness once
    // more.
    EXPECT_EQ(events, (std::vector<std::string>{"kills target 30", "kills 1", "kills 2", "kills 3",
                                                "kills ready", "kills 4", "kills ready"}));
    EXPECT_TRUE(skill->IsAvailable());
}

TEST_F(SkillCooldownTest, OnlyTheFirstCounterOfAKindIsDriven) {
    auto skill = Make(MakeSkill("two", {{SkillCDType::Time, 2.0f}, {SkillCDType::Time, 9.0f}}));
    // The full time is that of the first time counter, 2, and not the 9 of the second or a sum of
    // both.
    EXPECT_FLOAT_EQ(skill->fullCDTime, 2.0f);
    skill->SetFullCD(1.0f);
    EXPECT_FLOAT_EQ(skill->GetFullCDTime(), 2.0f);
    // The second counter is made but not restarted by SetFullCD. It stays at 0 and so doesn't hold
    // the skill back for its 9 seconds.
    EXPECT_FLOAT_EQ(skill->skillCDManager.counters()[1]->CurValue(), 0.0f);
    // SetCDTime with a full time also restarts a kill counter at 0 of 0, which is ready.
    auto mixed = Make(MakeSkill("mixed", {{SkillCDType::Time, 2.0f}, {SkillCDType::KillEnemy, 3}}));
    // Both counters are running after this, so the availability below comes from SetCDTime alone.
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
    // The 0.1 s are over after 6 frames, and the seventh is slack. The skill needs both counters
    // ready, so the kill counter still blocks it.
    Frames(7);
    EXPECT_FALSE(skill->IsAvailable()) << "the kill target is not reached yet";
    KillOne();
    EXPECT_TRUE(skill->IsAvailable());
    // Reset treats the two kinds differently: the time counter drops to 0 and is ready, while the
    // kill counter loses the death it had counted and blocks the skill again.
    skill->Reset();
    EXPECT_FALSE(skill->IsAvailable()) << "a reset kill counter counts again from 0";
    EXPECT_FLOAT_EQ(skill->GetCurCDTime(), 0.0f);
}

TEST_F(SkillCooldownTest, AddMaxCdWaitsForTheNextRestartAndNeverTouchesTheSharedConfig) {
    auto config = MakeSkill("shared", {{SkillCDType::Time, 2.0f}});
    auto first = Make(config);
    auto second = Make(config);
    // The 3 extra seconds are kept on this skill and join its full time at the next SetFullCD: 2 +
    // 3 = 5. The second skill, made from the same config, restarts at 2.
    first->AddMaxCD(3.0f);
    EXPECT_FLOAT_EQ(first->GetFullCDTime(), 2.0f);
    first->SetFullCD(1.0f);
    second->SetFullCD(1.0f);
    EXPECT_FLOAT_EQ(first->GetCurCDTime(), 5.0f);
    EXPECT_FLOAT_EQ(second->GetCurCDTime(), 2.0f);
    EXPECT_FLOAT_EQ(config->coolDown(), 2.0f);
    // Takes the remaining time from 5 to -4.
    first->AddCurCD(-9.0f);
    EXPECT_TRUE(first->IsAvailable()) << "a negative remaining time is ready at once";
}

TEST_F(SkillCooldownTest, CountersOfAReleasedEnemyStopTicking) {
    const std::size_t before = ticker->CounterCount();
    auto skills = std::vector<std::shared_ptr<Skill::SkillConfig>>{
        MakeSkill("bite", {{SkillCDType::Time, 1.0f}}),
        MakeSkill("roar", {{SkillCDType::KillEnemy, 2.0f}})};
    const auto config = MakeEnemyConfig(5, skills);
    Game::BaseEnemy& enemy = SpawnFrom(config);
    // Two skills add one counter: the ticker holds the time counter, while the kill counter hangs
    // on the run's death event. The test therefore watches both counts.
    EXPECT_EQ(ticker->CounterCount(), before + 1);
    // Read while the enemy lives, so the number includes its kill counter's handler, which must be
    // gone after the death.
    const std::size_t deathHandlers = run->OnEnemyDeath.Count();
    enemy.OnHealthValueChange.Invoke(nullptr, {}, -5, false, false);
    EXPECT_EQ(ticker->CounterCount(), before);
    EXPECT_EQ(run->OnEnemyDeath.Count(), deathHandlers - 1);
    // Ten lives from the pool leave one set of counters.
    for (int i = 0; i < 10; ++i) {
        Game::BaseEnemy& again = SpawnFrom(config);
        // The same object comes back from the pool, so counters left over from an earlier life
        // would show up in the count below.
        EXPECT_EQ(&again, &enemy);
        EXPECT_EQ(ticker->CounterCount(), before + 1);
        again.OnHealthValueChange.Invoke(nullptr, {}, -5, false, false);
    }
    EXPECT_EQ(ticker->CounterCount(), before);
}

TEST_F(SkillCooldownTest, ASkillWithoutCooldownsIsAlwaysReady) {
    auto skill = Make(MakeSkill("free"));
    skill->SetFullCD(3.0f);
    // With no counter to act on, setting times changes nothing: the remaining time stays 0 and the
    // skill stays ready.
    skill->SetCDTime(5.0f, -1.0f);
    EXPECT_TRUE(skill->IsAvailable());
    EXPECT_FLOAT_EQ(skill->GetCurCDTime(), 0.0f);
}

// What a listener of one counter's tick does to the other counters, and what ticks then.
struct TickChange {
    std::string name;
    std::string listenerOf;  // the skill whose update listener acts, once
    std::string action;      // "drop <skill>" or "add <skill>"
    std::vector<std::string> firstFrame;
    std::vector<std::string> secondFrame;

    friend void PrintTo(const TickChange& c, std::ostream* os) { *os << c.name; }
};

class SkillCounterTickChangeTest : public SkillCooldownTest,
                                   public ::testing::WithParamInterface<TickChange> {};

TEST_P(SkillCounterTickChangeTest, CountersTickInTheOrderMadeAndChangesTakeEffectAsInADispatch) {
    const TickChange& change = GetParam();
    std::map<std::string, std::unique_ptr<Skill::BaseSkill>> skills;
    std::vector<std::string> ticked;
    auto make = [&](const std::string& name) {
        skills[name] = Make(MakeSkill(name, {{SkillCDType::Time, 1.0f}}));
        // `name` is captured by value because the listener outlives this call, and the string it
        // was passed may be a temporary.
        skills[name]->OnCDUpdate.Add([&ticked, name](float) { ticked.push_back(name); });
    };
    for (const char* name : {"a", "b", "c"}) {
        make(name);
    }
    bool acted = false;
    skills[change.listenerOf]->OnCDUpdate.Add([&](float) {
        // The listener runs on later frames too. Without the flag the second frame would make "d"
        // again and replace the one whose tick is being checked.
        if (acted) {
            return;
        }
        acted = true;
        // Takes what follows the space, so "drop c" gives "c".
        const std::string target = change.action.substr(change.action.find(' ') + 1);
        if (change.action.starts_with("drop")) {
            // Destroys the skill in the middle of the ticker's pass over the counters, and its
            // counter leaves the ticker with it. The map keeps a null entry under that name, which
            // is not used again.
            skills[target].reset();
        } else {
            make(target);
        }
    });
    const std::size_t before = ticker->CounterCount();
    Frames(1);
    EXPECT_EQ(ticked, change.firstFrame) << change.name;
    ticked.clear();
    Frames(1);
    EXPECT_EQ(ticked, change.secondFrame) << change.name;
    const bool drops = change.action.starts_with("drop");
    // The change must also show in the number of counters held: a dropped one is really gone after
    // the tick and not just skipped.
    EXPECT_EQ(ticker->CounterCount(), drops ? before - 1 : before + 1);
}

// The counters tick as a, b, c. Dropping one that is still to come silences it in the same frame,
// dropping b or a must not make the pass skip c, and an added d takes its place at the end from
// the next frame on.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkillCounterTickChangeTest,
    ::testing::Values(
        TickChange{"a later counter dropped does not tick", "a", "drop c", {"a", "b"}, {"a", "b"}},
        TickChange{"the next counter dropped does not tick", "a", "drop b", {"a", "c"}, {"a", "c"}},
        TickChange{"an earlier counter dropped ticked already",
                   "b",
                   "drop a",
                   {"a", "b", "c"},
                   {"b", "c"}},
        TickChange{"a counter added waits for the next frame",
                   "b",
                   "add d",
                   {"a", "b", "c"},
                   {"a", "b", "c", "d"}}),
    [](const ::testing::TestParamInfo<TickChange>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            // GoogleTest refuses a parameter name with a space in it.
            if (ch == ' ') {
                ch = '_';
            }
        }
        return name;
    });

// What a listener of one counter's events does to the hero's listeners in the middle of a
// frame's tick, and what the hero hears of the three counters a, b and c then.
struct HeroListenerChange {
    std::string name;
    bool heroHearsReady;   // the hero has a readiness listener from the start
    std::string bCooling;  // "cooling" when b still has a second to wait
    std::string action;    // done once by a's finish listener
    std::vector<std::string> heard;

    friend void PrintTo(const HeroListenerChange& c, std::ostream* os) { *os << c.name; }
};

class HeroListenerChangeTest : public SkillCooldownTest,
                               public ::testing::WithParamInterface<HeroListenerChange> {};

TEST_P(HeroListenerChangeTest, TheHeroHearsTheCountersAfterAListenerCameOrWentInTheSameTick) {
    const HeroListenerChange& change = GetParam();
    auto a = Make(MakeSkill("a", {{SkillCDType::Time, 1.0f}}));
    auto b = Make(MakeSkill("b", {{SkillCDType::Time, 1.0f}}));
    auto c = Make(MakeSkill("c", {{SkillCDType::Time, 1.0f}}));
    if (change.bCooling == "cooling") {
        // Gives b a full second to wait, so after one frame it reports progress but is not ready.
        b->SetFullCD(1.0f);
    }
    std::vector<std::string> heard;
    // Filled by `hearReady`. The action that removes the listener needs it, so its case has the
    // hero listening from the start.
    Engine::EventToken ready = 0;
    auto hearReady = [&] {
        ready = hero->OnSkillCDTimeReady.Add(
            [&heard](Skill::BaseSkill* skill) { heard.push_back("ready " + skill->name()); });
    };
    if (change.heroHearsReady) {
        hearReady();
    }
    Game::BaseHero& quiet = SpawnHero();
    quiet.SetEnabled(false);
    // Makes sure that the frame starts with the first hero as the run's hero, whatever spawning
    // the second one did to that.
    run->GameData().SetHero(hero);
    bool acted = false;
    // A counter raises its update, then its finish, then its readiness. Acting on a's finish thus
    // falls between a's update and a's readiness, with b and c still to tick.
    a->OnCDFinish.Add([&] {
        if (acted) {
            return;
        }
        acted = true;
        if (change.action == "hear ready") {
            hearReady();
        } else if (change.action == "hear progress") {
            // Added too late for a's own update, so the first thing heard is b's.
            hero->OnUpdateSkillCDTime.Add([&heard](Skill::BaseSkill* skill, float value) {
                heard.push_back("update " + skill->name() + " " + std::to_string(value));
            });
        } else if (change.action == "stop hearing ready") {
            hero->OnSkillCDTimeReady.Remove(ready);
        } else if (change.action == "quiet hero") {
            run->GameData().SetHero(&quiet);
        }
    });
    Frames(1);
    EXPECT_EQ(heard, change.heard);
    // Whoever hears them, the counters stand where a tick leaves them.
    EXPECT_EQ(a->GetCurCDTime(), 0.0f);
    // Exact comparison works here because one tick computes the same single subtraction. A ready
    // counter is back at 0, although its update reported -kDt.
    EXPECT_EQ(b->GetCurCDTime(), change.bCooling == "cooling" ? 1.0f - kDt : 0.0f);
    EXPECT_EQ(c->GetCurCDTime(), 0.0f);
}

// The expected lists follow from that moment. A listener removed at a's finish misses even a's
// readiness. A change of hero leaves a's readiness with the old hero, while b and c report to the
// quiet one and go unheard.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeroListenerChangeTest,
    ::testing::Values(
        HeroListenerChange{"nobody hears", false, "", "", {}},
        HeroListenerChange{
            "readiness heard from the start", true, "", "", {"ready a", "ready b", "ready c"}},
        // Added by a's finish, the listener hears a's readiness, raised after its finish.
        HeroListenerChange{"readiness heard from the finish on",
                           false,
                           "",
                           "hear ready",
                           {"ready a", "ready b", "ready c"}},
        HeroListenerChange{"a cooling counter is not ready",
                           false,
                           "cooling",
                           "hear ready",
                           {"ready a", "ready c"}},
        HeroListenerChange{
            "progress heard from the next counter",
            false,
            "cooling",
            "hear progress",
            {"update b " + std::to_string(1.0f - kDt), "update c " + std::to_string(-kDt)}},
        HeroListenerChange{"readiness no longer heard", true, "", "stop hearing ready", {}},
        HeroListenerChange{
            "the hero changed to one nobody hears", true, "", "quiet hero", {"ready a"}}),
    [](const ::testing::TestParamInfo<HeroListenerChange>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(SkillCooldownTest, ACounterReportsToTheHeroOfItsRunAtTheMomentItTicks) {
    Game::BaseHero* first = hero;
    Game::BaseHero& second = SpawnHero();
    second.SetEnabled(false);
    // Spawning the second hero comes before this, so the run's hero is set explicitly to the one
    // the frame should begin with.
    run->GameData().SetHero(first);
    auto a = Make(MakeSkill("a", {{SkillCDType::Time, 1.0f}}));
    auto b = Make(MakeSkill("b", {{SkillCDType::Time, 1.0f}}));
    std::vector<std::string> heard;
    for (Game::BaseHero* listener : {first, &second}) {
        // A copy for the lambdas to capture, since they run after this loop has ended.
        const std::string who = listener == first ? "first" : "second";
        listener->OnUpdateSkillCDTime.Add([&heard, who](Skill::BaseSkill* skill, float) {
            heard.push_back(who + " update " + skill->name());
        });
        listener->OnSkillCDTimeReady.Add([&heard, who](Skill::BaseSkill* skill) {
            heard.push_back(who + " ready " + skill->name());
        });
    }
    // The run changes heroes while a counter's events are being reported: the rest of that
    // counter's events go to the hero it began with, the next counter's to the new one.
    bool swapped = false;
    // Swaps the heroes between a's update and a's readiness. Looking the hero up anew for each
    // event would send "ready a" to the second hero; looking it up once per frame would send b's
    // events to the first.
    a->OnCDFinish.Add([&] {
        if (!swapped) {
            swapped = true;
            run->GameData().SetHero(&second);
        }
    });
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"first update a", "first ready a", "second update b",
                                               "second ready b"}));
}

}  // namespace

}  // namespace Quarn::CreatureTest
