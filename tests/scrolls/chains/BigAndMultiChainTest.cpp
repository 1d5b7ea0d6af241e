// The big and multi chains through the game's hit path: the hero's volleys carry a big arrow
// every third time, its swords turn big and more, the multi levels' hit counters cut their
// skill's cooldown, the heal and bonus scrolls answer the hits, and resumed counters come back
// from whatever number kind the record returns.
#include <any>
#include <map>
#include <set>
#include <string>

#include "creatures/skills/BaseSkill.h"
#include "framework/events/BusEvents.h"
#include "run/formula/GameFormula.h"
#include "run/status/EnemyCondition.h"
#include "run/weapons/FlySword.h"
#include "scrolls/chains/ChainBehaviourLevels.h"
#include "scrolls/chains/WeaponEventBonus.h"
#include "scrolls/chains/WeaponHealScroll.h"
#include "scrolls/upgrade/UpgradeSkillBooster.h"
#include "tests/scrolls/chains/ChainRunFixture.h"

namespace Quarn::Game::ChainTest {
namespace {

using BigAndMultiChainTest = ChainRunFixture;

// An attribute's value whatever its kind.
double AttributeValue(PlayerData& sheet, const std::string& key) {
    PlayerData::FieldRef ref = PlayerData::Fields().RefByName(sheet, key);
    // The reference is a variant holding a pointer to the attribute, so get_if gives a pointer to
    // that pointer, null when the attribute is of the other kind.
    if (auto** f = std::get_if<Framework::PlayerAttribute<float>*>(&ref)) {
        return (*f)->Value();
    }
    if (auto** i = std::get_if<Framework::PlayerAttribute<std::int32_t>*>(&ref)) {
        return (*i)->Value();
    }
    // A key of a third kind marks the test as failed but lets it run on with 0.
    ADD_FAILURE() << key;
    return 0.0;
}

int Swords(BaseHero& hero, bool big) {
    int count = 0;
    for (const Engine::Ref<Summons>& summon : hero.SummonsList()) {
        auto* sword = dynamic_cast<FlySword*>(summon.Get());
        // Summons that are not FlySwords give a null cast and count for neither kind. The ?: binds
        // last, so both conditions together decide the 1.
        count += sword != nullptr && sword->IsBigSword() == big ? 1 : 0;
    }
    return count;
}

TEST_F(BigAndMultiChainTest, EveryThirdVolleyAfterTheFirstLevelCarriesABigArrow) {
    SpawnEnemy({0.0f, 0.0f, 6.0f});
    Grant("Weapon_BigArrow");
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_BigArrowAtkCoef.Value(), 1.6f);
    EXPECT_EQ(Sheet().NormalAtk_BigArrowNeedShoot.Value(), 3);
    std::vector<bool> marked;
    // The mark is noted at every shot; with three shots needed it is set at the third and sixth,
    // and the seventh shows that the count starts again.
    Hero().OnArrowShoot.Add([&] { marked.push_back(Hero().nextShootBigArrow); });
    ASSERT_TRUE(driver.RunUntil([&] { return marked.size() >= 7; }, 3000));
    EXPECT_EQ(std::vector<bool>(marked.begin(), marked.begin() + 7),
              (std::vector<bool>{false, false, true, false, false, true, false}));

    // At 0 the counter stands still and the mark keeps its last value.
    Sheet().NormalAtk_BigArrowNeedShoot.SetValue(0);
    const auto& level = Level<BigArrowLv1>("Weapon_BigArrow", 1);
    // The last mark may be either value, so count and mark are taken down here and compared after
    // two more shots rather than with fixed numbers.
    const int counted = level.curShootCount;
    const bool last = Hero().nextShootBigArrow;
    const std::size_t shots = marked.size();
    ASSERT_TRUE(driver.RunUntil([&] { return marked.size() >= shots + 2; }, 2000));
    EXPECT_EQ(level.curShootCount, counted);
    EXPECT_EQ(Hero().nextShootBigArrow, last);
}

TEST_F(BigAndMultiChainTest, TheBigSwordLevelsConvertSwordsAndAKillLeavesATenthOfTheCooldown) {
    driver.RunFrames(kStartFrames);
    const int swords = Sheet().Skill_UnitCount.Value();
    Grant("Weapon_BigFlySword", 3);
    EXPECT_EQ(Sheet().Skill_UnitCount.Value(), swords - 2);
    EXPECT_EQ(Sheet().Skill_BigSwordUnitCount.Value(), 3);
    EXPECT_FLOAT_EQ(Sheet().Skill_BigSwordAtkCoef.Value(), 1.6f);
    driver.RunFrames(2);
    EXPECT_EQ(Swords(Hero(), true), 3);
    EXPECT_EQ(Swords(Hero(), false), swords - 2);

    Grant("BigSwordKillBonus");
    std::vector<float> left;
    Hero().OnBigSwordKillEnemy.Add([&](BaseEnemy*, FlySword* sword) {
        // The ratio is taken inside the kill event, while the sword still has the shortened
        // cooldown; a frame later it would have counted further down.
        left.push_back(sword->CurCoolDown() / sword->CurFullCoolDown());
    });
    Sheet().Skill_UnitCount.SetValue(0);      // only big swords fly
    Sheet().NormalAtk_UnitCount.SetValue(0);  // and no arrow takes their kills
    driver.RunFrames(120);
    for (int i = 0; i < 3; ++i) {
        SpawnEnemy({0.5f * static_cast<float>(i), 0.0f, 3.0f + static_cast<float>(i)}, 1);
    }
    const bool killed = driver.RunUntil([&] { return !left.empty(); }, 600);
    ASSERT_TRUE(killed);
    EXPECT_NEAR(left.front(), 0.1f, 0.02f);
}

TEST_F(BigAndMultiChainTest, TheMultiArrowLevelsAndItsLastLevelsHitCounter) {
    BaseEnemy& enemy = SpawnEnemy({0.0f, 0.0f, 6.0f});
    const int arrows = Sheet().NormalAtk_UnitCount.Value();
    const float speed = Sheet().NormalAtk_ExtraFlySpeed.Value();
    const float multi = Sheet().NormalAtk_DmgMultiplier.Value();
    // A listener before the chain's sees the cooldown before each cut, one after it after.
    Skill::BaseSkill* skill = nullptr;
    std::vector<float> before;
    std::vector<float> after;
    Hero().OnArrowHitEnemy.Add([&](BaseEnemy*, std::int64_t, bool, bool) {
        // This listener has to be added before the grant, when the skill does not exist yet, so
        // hits are passed over until the pointer is set.
        if (skill != nullptr) {
            before.push_back(skill->GetCurCDTime());
        }
    });
    Grant("Weapon_MultiArrow", 7);
    EXPECT_EQ(Sheet().NormalAtk_UnitCount.Value(), arrows + 2);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_NormalArrowAtkCoef.Value(), 0.5f);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_DmgMultiplier.Value(), multi + 0.5f);
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_ExtraFlySpeed.Value(), speed * 1.5f) << "times, not plus";
    skill = Hero().GetActiveSkill("MultiArrow");
    ASSERT_NE(skill, nullptr);
    // A full 30 s leaves room for the cuts. No frame runs from here to the second listener, so
    // both vectors start with the same hit and before[i] belongs to after[i].
    skill->SetCDTime(30.0f, 30.0f);
    Hero().OnArrowHitEnemy.Add(
        [&](BaseEnemy*, std::int64_t, bool, bool) { after.push_back(skill->GetCurCDTime()); });
    Grant("MultiArrowHitBonus");
    ASSERT_TRUE(driver.RunUntil([&] { return after.size() >= 25; }, 3000));
    for (std::size_t i = 0; i < 25; ++i) {
        // Hits 10 and 20 cut 0.1 s, the others nothing. Both readings are taken within one hit, so
        // the cooldown's own running down does not show in the difference.
        const float cut = (i + 1) % 10 == 0 ? 0.1f : 0.0f;
        EXPECT_NEAR(before[i] - after[i], cut, 1e-4f) << "hit " << i + 1;
    }
    // Each hit laid one more arrow layer on the enemy.
    EXPECT_FLOAT_EQ(enemy.GetStatusValue(EnemyCondition::Multi_Arrow),
                    static_cast<float>(after.size()));
    EXPECT_FLOAT_EQ(Sheet().NormalAtk_MultiArrowLayerCoef.Value(), 0.001f);
}

TEST_F(BigAndMultiChainTest, TheMultiSwordSkillDoublesTheSwordsWhileItsBuffsLast) {
    driver.RunFrames(kStartFrames);
    const int swords = Sheet().Skill_UnitCount.Value();
    const float cooldown = Sheet().Skill_CoolDownMultiplier.Value();
    Grant("Weapon_MultiSword", 4);
    EXPECT_EQ(Sheet().Skill_UnitCount.Value(), swords + 7);
    EXPECT_NEAR(Sheet().Skill_NormalSwordAtkCoef.Value(), 0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(Sheet().Skill_CoolDownMultiplier.Value(), cooldown * 0.8f);
    const int base = Sheet().Skill_UnitCount.Value();
    auto& doubling = Level<MultiSwordLv4>("Weapon_MultiSword", 4);
    Bus::Send<Bus::UseActiveSkill>(std::string("MultiSword"));
    ASSERT_GT(doubling.lastTimeAddSword, 0) << "the cast's buffs started";
    // The buff adds as many swords as it finds, so the total is twice that number. It may find
    // more than base, because the skill brings timed swords of its own: with a base of 10 and 3 of
    // those it would add 13 and reach 26.
    EXPECT_EQ(Sheet().Skill_UnitCount.Value(), 2 * doubling.lastTimeAddSword);
    EXPECT_GE(doubling.lastTimeAddSword, base);
    // lastTimeAddSword goes back to 0 when the doubling ends, but the timed swords have their own
    // buffs, which get 30 more frames to end.
    ASSERT_TRUE(driver.RunUntil([&] { return doubling.lastTimeAddSword == 0; }, 3000));
    // The skill's own timed swords go with its buffs too.
    EXPECT_TRUE(driver.RunUntil([&] { return Sheet().Skill_UnitCount.Value() == base; }, 30))
        << "every doubled sword taken back";
}

TEST_F(BigAndMultiChainTest, TheArrowHealCountsHitsAndCapsItsHeal) {
    SpawnEnemy({0.0f, 0.0f, 6.0f});
    auto& heal = Scroll<WeaponHealScroll>("MultiArrowHeal");
    Grant("MultiArrowHeal");
    // 95 counted hits put the hundredth at the fifth arrow hit, without waiting for all of them.
    heal.curCnt = 95;
    std::vector<std::int64_t> heals;
    Hero().OnLifeSteal.Add([&](std::int64_t amount) { heals.push_back(amount); });
    int arrowHits = 0;
    Hero().OnArrowHitEnemy.Add([&](BaseEnemy*, std::int64_t, bool, bool) { ++arrowHits; });
    ASSERT_TRUE(driver.RunUntil([&] { return arrowHits >= 5; }, 3000));
    ASSERT_EQ(heals.size(), 1u) << "the hundredth hit heals";
    // More than five hits can land before RunUntil looks again, so what came after the heal is
    // counted from arrowHits: seven hits would leave 2.
    EXPECT_EQ(heal.curCnt, arrowHits - 5);
    // Up to two arrows heal in full, more share the worth of two: four arrows give 2 / 4 = 0.5
    // each. The expected value leaves the cap out, so the heal has to stay below it here.
    const float raw = Sheet().HealRate.Value() * run->GetCurrentDifficulty() *
                      (Sheet().NormalAtk_UnitCount.Value() < 3
                           ? 1.0f
                           : 2.0f / static_cast<float>(Sheet().NormalAtk_UnitCount.Value()));
    EXPECT_EQ(heals.front(), GameFormula::Round(raw));
}

TEST(WeaponHealAmountTest, RoundsHalvesToEvenAndCapsTruncated) {
    struct Case {
        float raw;
        float cap;
        std::int64_t heal;
    };
    // 2.5 and 3.5 go to the even 2 and 4. The cap loses its fraction instead of being rounded, so
    // 7.9 allows 7 and not 8, and 0.9 allows no heal.
    for (const Case& c : std::vector<Case>{{2.5f, 10.0f, 2},
                                           {3.5f, 10.0f, 4},
                                           {0.4f, 10.0f, 0},
                                           {50.0f, 0.9f, 0},
                                           {50.0f, 7.9f, 7}}) {
        EXPECT_EQ(WeaponHealScroll::HealAmount(c.raw, c.cap), c.heal) << c.raw << " " << c.cap;
    }
}

TEST_F(BigAndMultiChainTest, ResumedCountersReadWholeNumbersOfEveryKind) {
    SpawnEnemy({0.0f, 0.0f, 6.0f});
    auto& volley = Level<BigArrowLv1>("Weapon_BigArrow", 1);
    auto& counter = Level<UpgradeSkillBooster>("Weapon_MultiSword", 7);
    auto& heal = Scroll<WeaponHealScroll>("MultiArrowHeal");
    // The record is JSON: a count written as a whole number may come back as any number kind.
    for (const std::any& saved :
         std::vector<std::any>{std::int32_t{2}, std::int64_t{2}, 2.0f, 2.0, std::string("2")}) {
        // Each kind starts from a reset, so that a 2 left by the kind before cannot pass for a
        // restored one.
        scrolls->ResetScroll();
        volley.gameManager = run;
        volley.LoadRecover(1, {saved});
        EXPECT_EQ(volley.curShootCount, 2);
        counter.gameManager = run;
        counter.LoadRecover(1, {saved});
        EXPECT_EQ(counter.curKillEnemyCnt, 2);
        heal.gameManager = run;
        heal.LoadRecover(1, {saved});
        EXPECT_EQ(heal.curCnt, 2);
    }
    // Not a whole number: the level still plays, its counter starts at 0; the heal stays idle.
    scrolls->ResetScroll();
    volley.LoadRecover(1, {2.5});
    EXPECT_EQ(volley.curShootCount, 0);
    // The needed shots come from the level and not from its counter, so they show that the level
    // took hold although its record was unusable.
    EXPECT_EQ(Sheet().NormalAtk_BigArrowNeedShoot.Value(), 3);
    heal.LoadRecover(1, {});
    int heals = 0;
    Hero().OnLifeSteal.Add([&](std::int64_t) { ++heals; });
    // At 99 a single counted hit would heal and move the count; the enemy stands in reach for 600
    // frames, so an unchanged 99 shows that the heal does not listen.
    heal.curCnt = 99;
    driver.RunFrames(600);
    EXPECT_EQ(heals, 0);
    EXPECT_EQ(heal.curCnt, 99);
}

TEST_F(BigAndMultiChainTest, AResumedRunReplaysEveryChainToItsLevel) {
    const std::vector<std::string> chains{"Weapon_BigArrow",     "Weapon_BigFlySword",
                                          "Weapon_MultiArrow",   "Weapon_MultiSword",
                                          "Weapon_ThunderArrow", "Weapon_ThunderSword"};
    const std::vector<std::string> keys{"NormalAtk_UnitCount",
                                        "NormalAtk_BigArrowAtkCoef",
                                        "Skill_UnitCount",
                                        "Skill_BigSwordUnitCount",
                                        "NormalAtk_ThunderAtkCoef",
                                        "Skill_ThunderSwordSpreadDecreaseRate",
                                        "NormalAtk_ExtraFlySpeed",
                                        "Skill_CoolDownMultiplier",
                                        "NormalAtk_CoolDownMultiplier",
                                        "PassiveSkill_ThunderSword"};
    for (const std::string& name : chains) {
        Grant(name, 7);
    }
    // The granted run supplies the expected values, which leaves the test valid when the levels'
    // numbers change.
    std::map<std::string, double> granted;
    for (const std::string& key : keys) {
        granted[key] = AttributeValue(Sheet(), key);
    }
    // A restart undoes what is owned and starts a fresh sheet; the record then comes back.
    run->GameRestart();
    driver.RunFrames(1);
    for (const std::string& name : chains) {
        // The levels are given as 7 in one call with no saved counters, in place of seven grants.
        scrolls->LoadRecoverScroll(&Chain(name), 7, {});
        EXPECT_EQ(Chain(name).curLevel, 7) << name;
        EXPECT_EQ(scrolls->GetValidScrollAmount(&Chain(name)), 7) << name;
    }
    for (const std::string& key : keys) {
        // Floats widened to double must be equal to the last bit to pass, so a replay may not
        // multiply in an order that rounds differently.
        EXPECT_DOUBLE_EQ(AttributeValue(Sheet(), key), granted[key]) << key;
    }
    for (const char* skill :
         {"BigArrow", "BigFlySword", "MultiArrow", "MultiSword", "ThunderArrow", "ThunderSword"}) {
        EXPECT_NE(Hero().GetActiveSkill(skill), nullptr) << skill;
    }
}

}  // namespace
}  // namespace Quarn::Game::ChainTest
