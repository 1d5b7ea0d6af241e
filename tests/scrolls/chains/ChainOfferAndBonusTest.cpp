// The level-up draw offers the weapon chains until their last level, the blacksmith's weapon
// draw their heal and bonus scrolls once a chain level opens them, and the bonus scrolls that
// stay after a removal give nothing twice.
#include <map>
#include <set>
#include <string>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyType.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/upgrade/ActiveSkillProcess.h"
#include "framework/events/BusEvents.h"
#include "framework/vocab/ScrollType.h"
#include "run/formula/GameFormula.h"
#include "scrolls/chains/WeaponAttributeBonus.h"
#include "scrolls/chains/WeaponEventBonus.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"
#include "tests/scrolls/chains/ChainRunFixture.h"

namespace Quarn::Game::ChainTest {
namespace {

using ChainOfferTest = ChainRunFixture;

const std::vector<std::string> kChains{"Weapon_BigArrow",     "Weapon_BigFlySword",
                                       "Weapon_MultiArrow",   "Weapon_MultiSword",
                                       "Weapon_ThunderArrow", "Weapon_ThunderSword"};

// What many draws of that kind offered, by name.
std::set<std::string> Offered(ScrollManager& scrolls, const std::vector<ScrollType>& types,
                              int amount) {
    std::set<std::string> names;
    // The draw is random, so an offer shows up over many tries: 300 draws make a missing name a
    // sign that it cannot be offered rather than bad luck. The set drops the repeats.
    for (int i = 0; i < 300; ++i) {
        for (const ScrollData* entry : scrolls.GetScrolls(amount, types)) {
            names.insert(entry->Name);
        }
    }
    return names;
}

TEST_F(ChainOfferTest, TheLevelUpOffersEveryChainUntilItsLastLevel) {
    const std::vector<ScrollType> levelUp{ScrollType::Arrow, ScrollType::Sword};
    std::set<std::string> offered = Offered(*scrolls, levelUp, 3);
    for (const std::string& chain : kChains) {
        EXPECT_TRUE(offered.count(chain)) << chain;
    }
    // Six levels leave one of the seven, so the chain stays on offer; the single grant below takes
    // the last.
    Grant("Weapon_BigArrow", 6);
    EXPECT_TRUE(Offered(*scrolls, levelUp, 3).count("Weapon_BigArrow")) << "owned below its last";
    Grant("Weapon_BigArrow");
    EXPECT_FALSE(Offered(*scrolls, levelUp, 3).count("Weapon_BigArrow")) << "at its last level";
}

TEST_F(ChainOfferTest, AChainLevelOpensItsHealAndBonusScrollsToTheWeaponDraw) {
    const std::vector<ScrollType> smith{ScrollType::Weapon};
    // Whole sets are compared, so a scroll offered too early fails the test as surely as a missing
    // one.
    EXPECT_EQ(Offered(*scrolls, smith, 2), std::set<std::string>{"WeaponGeneralBonus"});
    Grant("Weapon_ThunderArrow", 2);
    EXPECT_EQ(Offered(*scrolls, smith, 2),
              (std::set<std::string>{"WeaponGeneralBonus", "ThunderArrowDecreaseDef"}));
    // This third level opens two more scrolls on top of the one that came with the second.
    Grant("Weapon_ThunderArrow");
    EXPECT_EQ(Offered(*scrolls, smith, 2),
              (std::set<std::string>{"WeaponGeneralBonus", "ThunderArrowDecreaseDef",
                                     "ThunderArrowRedThunder", "ThunderArrowHeal"}));
    // Removed, the chain's levels no longer count.
    scrolls->RemoveEvent("Weapon_ThunderArrow");
    // Owned levels are what opens the scrolls, so a removal closes them again at once.
    EXPECT_EQ(Offered(*scrolls, smith, 2), std::set<std::string>{"WeaponGeneralBonus"});
}

using WeaponBonusTest = ChainRunFixture;

// A weapon of one kind, for the hooks that ask the kind.
struct KindOnly : IWeapon {
    explicit KindOnly(WeaponKind k) : kind(k) {}
    // The hook can tell weapons apart by Kind() alone here, so the other methods stay empty.
    void OnHitEnemy(BaseEnemy*, std::int64_t, bool, bool) override {}
    void OnKillEnemy(BaseEnemy*) override {}
    float GetHealMulti() override { return 0.0f; }
    WeaponKind Kind() const override { return kind; }
    WeaponKind kind;
};

TEST_F(WeaponBonusTest, BonusesThatStayAfterARemovalGiveNothingTwice) {
    struct Case {
        const char* scroll;
        const char* attribute;
        float once;  // the attribute after one grant, as a multiple or a set value
        bool multiplies;
    };
    // A second grant added to the first would show as 0.81 of the start, 0.2 or 4 where 0.9, 0.1
    // and 2 are expected.
    for (const Case& c : std::vector<Case>{
             {"WeaponGeneralBonus", "Skill_CoolDownMultiplier", 0.9f, true},
             {"MultiArrowDoubleAttack", "NormalAtk_SecondAtkRate", 0.1f, false},
             {"BigArrowPenetrate", "NormalAtk_BigArrowExtraPenetrateCnt", 2.0f, false},
         }) {
        SCOPED_TRACE(c.scroll);
        PlayerData::FieldRef ref = PlayerData::Fields().RefByName(Sheet(), c.attribute);
        // ref points into the live sheet, so each call of read gives the present value.
        auto read = [&ref]() -> float {
            if (auto** f = std::get_if<Framework::PlayerAttribute<float>*>(&ref)) {
                return (*f)->Value();
            }
            // An attribute that is not a float is taken to be a 32-bit integer without a check, so
            // new cases have to use one of the two kinds.
            return static_cast<float>(
                (*std::get_if<Framework::PlayerAttribute<std::int32_t>*>(&ref))->Value());
        };
        const float start = read();
        const float expected = c.multiplies ? start * c.once : c.once;
        Grant(c.scroll);
        EXPECT_FLOAT_EQ(read(), expected);
        scrolls->RemoveEvent(c.scroll);
        EXPECT_FLOAT_EQ(read(), expected) << "kept after the removal";
        Grant(c.scroll);
        EXPECT_FLOAT_EQ(read(), expected) << "granted again: not twice";
    }
    // BigArrowPenetrate also sets this one; 1 after two grants shows that it was not raised twice
    // either.
    EXPECT_EQ(Sheet().NormalAtk_BigArrowCritPenetrate.Value(), 1);
}

TEST_F(WeaponBonusTest, TheBossHookHoldsWhileTheBigArrowSkillsBuffsLast) {
    Grant("Weapon_BigArrow", 4);
    Grant("BigArrowSkillBonus");
    auto& bonus = Scroll<WeaponEventBonus>("BigArrowSkillBonus");
    Skill::BaseSkill* skill = Hero().GetActiveSkill("BigArrow");
    ASSERT_NE(skill, nullptr);
    // At 60 units both enemies stay out of the hero's reach, so hits do not disturb them while the
    // buffs run out.
    BaseEnemy& enemy = SpawnEnemy({0.0f, 0.0f, 60.0f});
    BaseEnemy& boss = SpawnEnemy({1.0f, 0.0f, 60.0f});
    boss.InitType(Quarn::Enemy::EnemyType::EliteBoss);
    KindOnly big(WeaponKind::BigArrow);
    KindOnly arrow(WeaponKind::Arrow);
    KindOnly sword(WeaponKind::Sword);
    // The hook gives a share to add, 1 for +100 % and 0 for none, and needs both a boss and a big
    // arrow.
    EXPECT_EQ(bonus.BossBigArrowMulti(&boss, &Hero(), &big), 1.0f);
    EXPECT_EQ(bonus.BossBigArrowMulti(&enemy, &Hero(), &big), 0.0f) << "not a boss";
    EXPECT_EQ(bonus.BossBigArrowMulti(&boss, &Hero(), &arrow), 0.0f) << "an ordinary arrow";
    EXPECT_EQ(bonus.BossBigArrowMulti(&boss, &Hero(), &sword), 0.0f) << "a sword";

    GameFormula& formula = run->Formula();
    // Other hooks may stand in the list, so the sum before the cast is the measure for the sums
    // during and after the buffs.
    const float before = formula.DmgMultiplyActions.Sum(&boss, &Hero(), &big);
    // Asked directly, the hook answers without a cast; the registration count tells whether the
    // formula asks it.
    EXPECT_EQ(bonus.BossHookRegistrations(), 0);
    Bus::Send<Bus::UseActiveSkill>(std::string("BigArrow"));
    EXPECT_EQ(bonus.BossHookRegistrations(), 1);
    EXPECT_FLOAT_EQ(formula.DmgMultiplyActions.Sum(&boss, &Hero(), &big), before + 1.0f)
        << "in the damage formula's list while the buffs last";
    ASSERT_TRUE(driver.RunUntil([&] { return bonus.BossHookRegistrations() == 0; }, 3000))
        << "the end of the buffs takes it away";
    EXPECT_FLOAT_EQ(formula.DmgMultiplyActions.Sum(&boss, &Hero(), &big), before);
}

TEST_F(WeaponBonusTest, TheExtraBuffGoesOnTheSkillsProcessOnceAndAResetClearsIt) {
    Grant("Weapon_BigFlySword", 4);
    // The test holds the process itself and can look at its buffs after the scroll is removed or
    // reset.
    auto process = UpgradeSkillProcess(run, "BigFlySword");
    ASSERT_NE(process, nullptr);
    // Counting by key finds a buff added twice, which a plain search for it would miss.
    auto count = [&process] {
        int n = 0;
        for (const auto& buff : process->extendData.Buffs) {
            n += buff.key == "Skill_BigSwordExtraCritDmgMulti" ? 1 : 0;
        }
        return n;
    };
    Grant("PassiveSkillBonus");
    EXPECT_EQ(count(), 1);
    scrolls->RemoveEvent("PassiveSkillBonus");
    EXPECT_EQ(count(), 1) << "kept after the removal";
    Grant("PassiveSkillBonus");
    EXPECT_EQ(count(), 1) << "not offered to the process a second time";
    // The next run's reset reaches the process even when the scroll last played in a run that
    // is gone.
    Scroll<WeaponEventBonus>("PassiveSkillBonus").gameManager = nullptr;
    // The seventh level loses its run too, so the reset has to find the process without either of
    // these pointers.
    Level<BaseGameScroll>("Weapon_BigFlySword", 7).gameManager = nullptr;
    scrolls->ResetScroll();
    EXPECT_EQ(count(), 0) << "a reset clears what scrolls added to the process";
}

}  // namespace
}  // namespace Quarn::Game::ChainTest
