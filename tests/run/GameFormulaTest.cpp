// Tests of the run's number formulas against hand-computed values, 32-bit float, half to even.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/SkillConfig.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/formula/GameFormula.h"
#include "run/weapons/BasicArrow.h"
#include "run/weapons/BigFlySword.h"
#include "scrolls/chains/ThunderArrowLv1.h"
#include "scrolls/chains/ThunderSwordLv1.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {
namespace {

// Wraps a weapon class so that its hit and kill callbacks do nothing and its heal multiplier is a
// plain field a test can set. The wrapped object still is a Base, so the formulas treat it as that
// weapon, while no hit or kill effect can disturb the numbers being checked.
template <class Base>
struct Weapon : Base {
    float GetHealMulti() override { return heal; }
    void OnHitEnemy(BaseEnemy*, std::int64_t, bool, bool) override {}
    void OnKillEnemy(BaseEnemy*) override {}
    float heal = 0.0f;
};
struct Arrow : Weapon<BasicArrow> {};
struct Big : Weapon<BigArrow> {};
// SwitchTarget sets the flag that the change-target crit rate depends on, without having to fly
// the sword from one enemy to another.
struct Sword : Weapon<FlySword> {
    void SwitchTarget() { m_changeTargetEver = true; }
};
struct BigSword : Weapon<BigFlySword> {};
// Derived directly rather than through Weapon: the damage table builds it as a plain local, not as
// a component of a scene object, and no case needs its heal multiplier to vary.
struct ThunderArrow : ThunderArrowLv1 {
    float GetHealMulti() override { return 0.0f; }
    void OnHitEnemy(BaseEnemy*, std::int64_t, bool, bool) override {}
    void OnKillEnemy(BaseEnemy*) override {}
};
struct ThunderSword : ThunderSwordLv1 {
    float GetHealMulti() override { return 0.0f; }
    void OnHitEnemy(BaseEnemy*, std::int64_t, bool, bool) override {}
    void OnKillEnemy(BaseEnemy*) override {}
};
// A weapon that leaves Kind() as inherited and derives from none of the concrete weapon classes.
// The damage table expects 0 for it, where a plain arrow gives 20.
struct Stranger : Engine::Component, IWeapon {
    float GetHealMulti() override { return 1.0f; }
    void OnHitEnemy(BaseEnemy*, std::int64_t, bool, bool) override {}
    void OnKillEnemy(BaseEnemy*) override {}
};
// Of no weapon class the formulas know, but of the arrow kind: the kind is what they read.
struct ArrowLike : Stranger {
    // The one difference from Stranger, and enough to move a critical hit to 20 x 1.25 = 25.
    WeaponKind Kind() const override { return WeaponKind::Arrow; }
};

// An enemy with fixed status values.
struct MarkedEnemy : BaseEnemy {
    std::map<EnemyCondition, float> statuses;
    // A condition that was not set reads as 0, so a case lists just the statuses it needs. The
    // lookup uses find because operator[] would insert an entry and cannot be called in a const
    // method.
    float GetStatusValue(EnemyCondition condition) const override {
        const auto found = statuses.find(condition);
        return found != statuses.end() ? found->second : 0.0f;
    }
};

// Hook terms a scroll would add.
struct Hooks {
    // The tests fill these by position: Hooks{0.5f, 1.0f, 0.25f} means multiply, final, crit.
    // Reordering the fields would silently change which term each number feeds.
    float multiply = 0.0f;
    float final = 0.0f;
    float crit = 0.0f;
    // One counter for all four handlers, so a test sets it back to 0 before measuring the next
    // call.
    int calls = 0;
    // The comma operator counts the call first and then returns the term, so a handler that adds 0
    // is still seen to have run.
    float Multiply(BaseEnemy*, BaseHero*, IWeapon*) { return ++calls, multiply; }
    float Final(BaseEnemy*, BaseHero*, IWeapon*) { return ++calls, final; }
    float Crit(BaseEnemy*, bool) { return ++calls, crit; }
    // Returns the same field as Crit, so crit serves as extra crit damage in one list and as extra
    // crit chance in the other.
    float Chance(BaseEnemy*) { return ++calls, crit; }
};

// Gives each test its own world, managers and enemy. The raw pointers run and enemy point into
// what world and managers hold, so a test that loads another run must set both again before it
// uses the helpers.
class GameFormulaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is made the current one before the managers are built in it; TearDown undoes
        // the two steps in reverse.
        Framework::SingletonWorld::Set(&world);
        managers.emplace(world);
        run = &managers->Run();
        enemy = &world.CreateObject("enemy").AddComponent<MarkedEnemy>();
        // A fixed seed makes the crit, pierce and extra-arrow rolls repeat from one execution to
        // the next.
        RunRandom::Seed(7);
    }
    void TearDown() override {
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
    }
    // Sheet and Formula look through run at each call, so once run is reassigned they reach the
    // new run's data. A reference kept from before would not.
    PlayerData& Sheet() { return run->m_PlayerData(); }
    GameFormula& Formula() { return run->Formula(); }
    // Each call adds a new object to the world, so weapons from earlier table rows stay there
    // until the world drops them.
    template <class T>
    T& Make() {
        return world.CreateObject("weapon").AddComponent<T>();
    }

    // Declared before managers, so it is destroyed after them.
    Engine::World world;
    // Optional so that construction can wait for SetUp and destruction can happen in TearDown,
    // while the world is still current.
    std::optional<Quarn::Testing::RunManagers> managers;
    GameManager* run = nullptr;
    MarkedEnemy* enemy = nullptr;
};

// One row of the damage table. setUp changes the freshly reset sheet and the cleared enemy, and
// expected is the damage after rounding half to even.
struct HitCase {
    const char* name;
    std::function<void(PlayerData&, MarkedEnemy&)> setUp;
    // Compared as text in the loop below. A name that matches no branch leaves the weapon null,
    // which is the "none" case with damage 0.
    std::string weapon;  // "arrow", "big", "sword", "bigsword", "thunderarrow", "thundersword",
                         // "stranger", "arrowlike" or "none"
    bool isCrit;
    bool isHyperCrit;
    // A last factor on the whole hit: 0.5 turns the plain 20 into 10 for a thunder spread or a
    // pierced arrow.
    float specialMulti;
    std::int64_t expected;
};

// The rows rest on the sheet's reset values: attack 20, crit multiplier 1.25 and hyper multiplier
// 5. If those defaults change, the expected numbers must be worked out again.
TEST_F(GameFormulaTest, WeaponHitsMatchHandComputedDamage) {
    const auto none = [](PlayerData&, MarkedEnemy&) {};
    const std::vector<HitCase> cases = {
        {"plain arrow: 20 x 1", none, "arrow", false, false, 1.0f, 20},
        {"critical arrow: x 1.25", none, "arrow", true, false, 1.0f, 25},
        {"critical and hyper arrow: x 1.25 x 5", none, "arrow", true, true, 1.0f, 125},
        {"hyper without crit still applies", none, "arrow", false, true, 1.0f, 100},
        {"plain sword: 20 x (min(3 x 0, 0) + 1)", none, "sword", false, false, 1.0f, 20},
        {"22.5 goes to the even 22",
         [](PlayerData& p, MarkedEnemy&) { p.NormalAtk_ExtraDmg.SetValue(22.5f); }, "arrow", false,
         false, 1.0f, 22},
        {"23.5 goes to the even 24",
         [](PlayerData& p, MarkedEnemy&) { p.NormalAtk_ExtraDmg.SetValue(23.5f); }, "arrow", false,
         false, 1.0f, 24},
        {"big arrow: 20 x 2, crit 0.25 + 1 + 0 + 0.5",
         [](PlayerData& p, MarkedEnemy&) {
             // The big arrow's extra crit damage is added to the crit multiplier, not multiplied
             // with it: 20 x 2 x (1.25 + 0.5) = 70.
             p.NormalAtk_BigArrowAtkCoef.SetValue(2.0f);
             p.NormalAtk_BigArrowExtraCritDmgMulti.SetValue(0.5f);
         },
         "big", true, false, 1.0f, 70},
        {"big sword crit: 20 x 1, crit 1.25 + 0.25",
         [](PlayerData& p, MarkedEnemy&) { p.Skill_BigSwordExtraCritDmgMulti.SetValue(0.25f); },
         "bigsword", true, false, 1.0f, 30},
        {"thunder arrow without a coefficient", none, "thunderarrow", false, false, 1.0f, 0},
        {"thunder arrow: 20 x 1.5",
         [](PlayerData& p, MarkedEnemy&) { p.NormalAtk_ThunderAtkCoef.SetValue(1.5f); },
         "thunderarrow", false, false, 1.0f, 30},
        {"thunder sword spread: 20 x 0.5", none, "thundersword", false, false, 0.5f, 10},
        {"no weapon", none, "none", true, true, 1.0f, 0},
        {"a weapon of another class", none, "stranger", false, false, 1.0f, 0},
        {"another class of the arrow kind hits as an arrow", none, "arrowlike", true, false, 1.0f,
         25},
        {"final multiplier 0",
         [](PlayerData& p, MarkedEnemy&) { p.NormalAtk_FinalAtkMultiplier.SetValue(0.0f); },
         "arrow", false, false, 1.0f, 0},
        {"speed bonus: min(5 x 0.1, 0.3) + 1",
         [](PlayerData& p, MarkedEnemy&) {
             // The cap decides here: 5 x 0.1 = 0.5 is cut to 0.3, so the hit is 20 x 1.3 = 26 and
             // not 30.
             p.NormalAtk_SpeedToDmgMultiplier.SetValue(0.1f);
             p.NormalAtk_SpeedToDmgMaxMulti.SetValue(0.3f);
         },
         "arrow", false, false, 1.0f, 26},
        {"three target marks: 20 x 1.03 = 20.6",
         [](PlayerData&, MarkedEnemy& e) { e.statuses[EnemyCondition::Scroll_Target] = 3.0f; },
         "arrow", false, false, 1.0f, 21},
        {"target marks and multi-arrow layers: 20 x (1.03 + 2 x 0.1)",
         [](PlayerData& p, MarkedEnemy& e) {
             // Marks and layers are summed into one factor: 1.03 + 0.2 = 1.23, and 20 x 1.23 =
             // 24.6 rounds to 25.
             e.statuses[EnemyCondition::Scroll_Target] = 3.0f;
             e.statuses[EnemyCondition::Multi_Arrow] = 2.0f;
             p.NormalAtk_MultiArrowLayerCoef.SetValue(0.1f);
         },
         "arrow", false, false, 1.0f, 25},
        {"pierced arrow: 20 x 0.5",
         [](PlayerData& p, MarkedEnemy&) { p.NormalAtk_PierceDmgMultiplier.SetValue(0.5f); },
         "arrow", false, false, 0.5f, 10},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The sheet and the enemy are shared by all rows, so both are cleared before setUp runs;
        // otherwise a final multiplier of 0 would carry over into the rows after it.
        Sheet().ResetValue();
        enemy->statuses.clear();
        c.setUp(Sheet(), *enemy);
        IWeapon* weapon = nullptr;
        if (c.weapon == "arrow")
            weapon = &Make<Arrow>();
        if (c.weapon == "big")
            weapon = &Make<Big>();
        if (c.weapon == "sword")
            weapon = &Make<Sword>();
        if (c.weapon == "bigsword")
            weapon = &Make<BigSword>();
        if (c.weapon == "stranger")
            weapon = &Make<Stranger>();
        if (c.weapon == "arrowlike")
            weapon = &Make<ArrowLike>();
        // These live for one pass of the loop, so a pointer to them must not be kept past the
        // check below.
        ThunderArrow thunderArrow;
        ThunderSword thunderSword;
        if (c.weapon == "thunderarrow")
            weapon = &thunderArrow;
        if (c.weapon == "thundersword")
            weapon = &thunderSword;
        EXPECT_EQ(Formula().GetEnemyHurtDmg(weapon, enemy, c.isCrit, c.isHyperCrit, c.specialMulti),
                  c.expected);
    }
}

// Checks both the sums and how often the handlers run, since a list that is walked needlessly
// would not show in the damage alone.
TEST_F(GameFormulaTest, HookListsAddToTheirTermsAndAreSummedWithoutAWeaponToo) {
    Hooks hooks{0.5f, 1.0f, 0.25f};
    Formula().DmgMultiplyActions.Register(&hooks, &Hooks::Multiply);
    Formula().FinalDmgActions.Register(&hooks, &Hooks::Final);
    Formula().DmgCheckCritActions.Register(&hooks, &Hooks::Crit);
    Arrow& arrow = Make<Arrow>();
    // 20 x (1 + 0.5) x (1.25 + 0.25) x (1 + 1) = 90
    EXPECT_EQ(Formula().GetEnemyHurtDmg(&arrow, enemy, true, false, 1.0f), 90);
    // One call for each of the three lists.
    EXPECT_EQ(hooks.calls, 3);
    hooks.calls = 0;
    // Without the crit factor the hit is 20 x 1.5 x 2 = 60.
    EXPECT_EQ(Formula().GetEnemyHurtDmg(&arrow, enemy, false, false, 1.0f), 60)
        << "the crit list is summed only for a critical hit";
    EXPECT_EQ(hooks.calls, 2);
    hooks.calls = 0;
    // The damage is 0 whatever the hooks add, so the call count is what shows the lists were still
    // summed.
    EXPECT_EQ(Formula().GetEnemyHurtDmg(nullptr, enemy, false, false, 1.0f), 0);
    EXPECT_EQ(hooks.calls, 2) << "the two multiplier lists are summed without a weapon";

    Formula().Init();
    EXPECT_EQ(Formula().GetEnemyHurtDmg(&arrow, enemy, false, false, 1.0f), 20)
        << "a run start empties every list";
}

TEST_F(GameFormulaTest, TwoRunsInOneProcessNeverShareTheirHookLists) {
    Hooks hooks{0.5f, 1.0f, 0.25f};
    Formula().DmgMultiplyActions.Register(&hooks, &Hooks::Multiply);
    Formula().FinalDmgActions.Register(&hooks, &Hooks::Final);
    Formula().DmgCheckCritActions.Register(&hooks, &Hooks::Crit);
    // The chance list does not enter the damage; it is filled here for the GetArrowCrit check
    // after the next run has loaded.
    Formula().CritCheckActions.Register(&hooks, &Hooks::Chance);
    Arrow& arrow = Make<Arrow>();
    // 20 x (1 + 0.5) x (1 + 1) = 60
    ASSERT_EQ(Formula().GetEnemyHurtDmg(&arrow, enemy, false, false, 1.0f), 60);

    // The run is left and the next one starts in the same process, as a return to the lobby and
    // a new game do: the first run's scene is gone, a new run manager takes its place.
    GameManager* first = run;
    // Reassigned at once, because Sheet and Formula would otherwise go on through the first run's
    // manager.
    run = &managers->LoadNextRun();
    ASSERT_NE(run, first);
    ASSERT_EQ(GameManager::Instance(), run);
    // The load ended the first run's objects with its scene: the next run meets its own.
    enemy = &world.CreateObject("enemy").AddComponent<MarkedEnemy>();
    // The first arrow went with its scene, so the second run needs a weapon of its own.
    Arrow& nextArrow = Make<Arrow>();
    hooks.calls = 0;
    // A critical hit, so that all three damage lists are consulted; any surviving term would raise
    // the result above 25.
    EXPECT_EQ(Formula().GetEnemyHurtDmg(&nextArrow, enemy, true, false, 1.0f), 25)
        << "20 x 1.25: none of the first run's terms";
    EXPECT_FALSE(Formula().GetArrowCrit(enemy)) << "nor its crit chance";
    // The stronger check of the two: a leftover chance of 0.25 could still roll no crit, but it
    // could not leave the count at 0.
    EXPECT_EQ(hooks.calls, 0) << "the first run's handlers are never called by the second";

    // Nor is any list shared by the type: a formula set made beside the run's has none of the
    // run's terms.
    Hooks second{0.0f, 2.0f, 0.0f};
    Formula().FinalDmgActions.Register(&second, &Hooks::Final);
    // Built on the same run, so it reads the same sheet and starts from the same 20, but with
    // empty lists. The run's own set gives 20 x (1 + 2) = 60.
    GameFormula beside(*run);
    EXPECT_EQ(beside.GetEnemyHurtDmg(&nextArrow, enemy, false, false, 1.0f), 20);
    EXPECT_EQ(Formula().GetEnemyHurtDmg(&nextArrow, enemy, false, false, 1.0f), 60);
}

TEST_F(GameFormulaTest, OtherFormulasMatchHandComputedValues) {
    struct Case {
        const char* name;
        std::function<void(PlayerData&)> setUp;
        std::function<double()> formula;
        // Compared as double, though some formulas work in float. Expected values such as 0.9f *
        // 2.0f are therefore written in float too, as a plain 1.8 would differ from the widened
        // result.
        double expected;
    };
    Arrow& arrow = Make<Arrow>();
    // Kept as a shared pointer so that the rows can still change the config after the skill has
    // been built on it.
    auto skillConfig = std::make_shared<Skill::SkillConfig>();
    Skill::BaseSkill skill(skillConfig);
    const auto none = [](PlayerData&) {};
    const std::vector<Case> cases = {
        {"enemy hit 10 against defence 12 is 0", [](PlayerData& p) { p.Def.SetValue(12.0f); },
         [&] { return Formula().GetMonsterDmgToPlayer(nullptr, 10.0f); }, 0},
        {"enemy hit 10 x 0.5 - 2 = 3",
         [](PlayerData& p) {
             // The multiplier applies before the subtraction: 10 x 0.5 - 2 = 3, whereas
             // subtracting first would give 4.
             p.DefMultiplier.SetValue(0.5f);
             p.Def.SetValue(2.0f);
         },
         [&] { return Formula().GetMonsterDmgToPlayer(nullptr, 10.0f); }, 3},
        {"life steal with a negative heal rate is 0",
         [&](PlayerData& p) {
             // The sheet is reset before the next row, but the arrow's heal and the config's
             // lifesteal multiplier are not. The row after this one relies on them for its 0.1 x 1
             // x 25, so the two must stay in this order.
             p.HealRate.SetValue(-1.0f);
             arrow.heal = 0.1f;
             skillConfig->lifestealMultiplier = 1.0f;
         },
         [&] { return Formula().GetLifeSteal(arrow, skill, 25.0f); }, 0},
        {"life steal 0.1 x 1 x 25 = 2.5 goes to 2", none,
         [&] { return Formula().GetLifeSteal(arrow, skill, 25.0f); }, 2},
        {"sword reach 10 in a story mode is 5", none,
         [&] { return Formula().GetFlySwordDistance(10.0f); }, 5},
        {"arrow speed 5 + 7.5 = 12.5 goes to 12", none,
         [&] { return Formula().GetArrowFlySpeed(7.5f); }, 12},
        {"arrow range (0 + 10) x 0.5", none, [&] { return Formula().GetArrowRange(10.0f); }, 5},
        {"sword speed 0 + 3", none, [&] { return Formula().GetFlySwordSpeed(); }, 3},
        {"sword cooldown 0.9 x 2", [](PlayerData& p) { p.Skill_CoolDownMultiplier.SetValue(0.9f); },
         [&] { return Formula().GetFlySwordFullCoolDown(2.0f); }, 0.9f * 2.0f},
        {"dog 1 x (2.5 + 10) = 12.5 goes to 12",
         [](PlayerData& p) { p.Pet_DogExtraAtk.SetValue(2.5f); },
         [&] { return Formula().GetDogDmg(10.0f); }, 12},
        {"dragon 2 x (0 + 10)", [](PlayerData& p) { p.Pet_DmgMultiplier.SetValue(2.0f); },
         [&] { return Formula().GetDragonDmg(10.0f); }, 20},
        {"arrow crit damage 1.25 x 20", none,
         [&] { return Formula().GetArrowCritDmg(20.0f, false); }, 25},
        {"big arrow crit damage (1.25 + 0.5) x 20",
         [](PlayerData& p) { p.NormalAtk_BigArrowExtraCritDmgMulti.SetValue(0.5f); },
         [&] { return Formula().GetArrowCritDmg(20.0f, true); }, 35},
        {"sword crit damage 1.25 x 2 = 2.5 goes to 2", none,
         [&] { return Formula().GetSwordCritDmg(2.0f, false); }, 2},
        {"axe crit damage 1.25 x 20", none, [&] { return Formula().GetAxeCritDmg(20.0f); }, 25},
        {"arrow hyper damage 5 x 20", none, [&] { return Formula().GetArrowHyperCritDmg(20.0f); },
         100},
        {"sword hyper damage 5 x 0.5 = 2.5 goes to 2", none,
         [&] { return Formula().GetSwordHyperCritDmg(0.5f); }, 2},
        {"axe 1 x (1 + 0 x 5)", none, [&] { return Formula().GetAxeDmgNoCrit(skill); }, 1},
        {"pet reach 4 + 5 x 0.4",
         [&](PlayerData& p) {
             // The extra distance counts at 0.4 of its value: 4 + 5 x 0.4 = 6.
             p.Pet_ExtraDistance.SetValue(5.0f);
             skillConfig->atkRange = 4.0f;
         },
         [&] { return Formula().GetPetDistance(skill); }, 4.0f + 5.0f * 0.4f},
        {"forward speed 1.25 x 2", [](PlayerData& p) { p.SpeedForwardMulti.SetValue(2.0f); },
         [&] { return Formula().GetPlayerSpeedForward(); }, 2.5},
        {"sure pierce",
         [](PlayerData& p) {
             // A rate of 2 lies above any draw, so the outcome is certain and the count can be
             // checked without depending on the seed.
             p.NormalAtk_PierceRate.SetValue(2.0f);
             p.NormalAtk_PierceCount.SetValue(3);
         },
         [&] { return Formula().GetPierceCount(); }, 3},
        {"sure extra arrow", [](PlayerData& p) { p.NormalAtk_AddtionalArrowRate.SetValue(2.0f); },
         [&] { return Formula().GetArrowCount(); }, 2},
        {"no second sword hit", none, [&] { return Formula().GetSwordHitCount(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the sheet alone; the arrow and the skill config keep what earlier rows gave them.
        Sheet().ResetValue();
        c.setUp(Sheet());
        EXPECT_DOUBLE_EQ(c.formula(), c.expected);
    }
}

TEST_F(GameFormulaTest, CritRollsAddTheirRatesAndHooksBeforeTheDraw) {
    Sword& sword = Make<Sword>();
    // Repeated because a single failed roll could be luck, while a chance of 0 has to fail on
    // every draw.
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(Formula().GetArrowCrit(enemy)) << "no chance, no crit";
        EXPECT_FALSE(Formula().GetSwordCrit(&sword, enemy));
        EXPECT_FALSE(Formula().GetAxeHyperCrit());
    }
    // A certain rate that still gives no crit shows that the sword's flag gates it, and not the
    // roll.
    Sheet().Skill_ChangeTargetCritRate.SetValue(2.0f);
    EXPECT_FALSE(Formula().GetSwordCrit(&sword, enemy)) << "only a sword that switched target";
    sword.SwitchTarget();
    EXPECT_TRUE(Formula().GetSwordCrit(&sword, enemy));
    EXPECT_TRUE(Formula().GetBigSwordCrit(&sword, enemy));

    Hooks hooks;
    // The base rates are still 0, so a crit in the three rolls below can come from the hook alone.
    hooks.crit = 2.0f;
    Formula().CritCheckActions.Register(&hooks, &Hooks::Chance);
    EXPECT_TRUE(Formula().GetArrowCrit(enemy));
    EXPECT_TRUE(Formula().GetBigArrowCrit(enemy));
    EXPECT_TRUE(Formula().GetAxeCrit(enemy));
    // Arrow, big arrow and axe each ask the chance list once.
    EXPECT_EQ(hooks.calls, 3);

    // Raises the arrow's hyper rate alone; the sword's roll has to stay false even with this one
    // certain.
    Sheet().NormalAtk_HyperCritRate.SetValue(2.0f);
    EXPECT_TRUE(Formula().GetArrowHyperCrit());
    EXPECT_FALSE(Formula().GetSwordHyperCrit());
}

}  // namespace
}  // namespace Quarn::Game
