// Scrolls that act on the hero's upgrade skills: the last level of each weapon chain cuts its
// skill's cooldown on the chain's event (and adds its extra buff or switches a damage value),
// and the two flat scrolls lengthen a skill's cooldown or its boosts.
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/skills/upgrade/AddAbilitySkillProcess.h"
#include "creatures/skills/upgrade/PassiveSkillContainer.h"
#include "creatures/skills/upgrade/PassiveSkillName.h"
#include "engine/physics/Collider.h"
#include "framework/events/BusEvents.h"
#include "framework/tables/RowReader.h"
#include "framework/tables/TableSource.h"
#include "run/buffs/TempBuffManager.h"
#include "run/weapons/BasicArrow.h"
#include "run/weapons/FlySword.h"
#include "scrolls/chains/ThunderArrowLv1.h"
#include "scrolls/chains/ThunderSwordLv1.h"
#include "scrolls/core/ScrollAssetReader.h"
#include "scrolls/upgrade/ActiveSkillBonusScroll.h"
#include "scrolls/upgrade/UpgradeSkillBooster.h"
#include "tests/creatures/CreatureFixture.h"
#include "tests/support/WeaponHits.h"

namespace Quarn::WeaponTest {

namespace {

using Game::UpgradeSkillBooster;
using Skill::AddAbilitySkillProcess;

// Full cooldown in seconds of each skill the fixture makes. No test body advances frames after a
// cast, so the remaining time moves only when a booster cuts it and can be compared almost
// exactly.
constexpr float kSkillCoolDown = 30.0f;

class UpgradeSkillScrollTest : public CreatureTest::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        buffs = Game::TempBuffManager::Instance();  // the run scene's
        ASSERT_NE(buffs, nullptr);
        // A container of its own: the game's processes are shared assets that scrolls change.
        auto container = std::make_shared<Skill::PassiveSkillContainer>();
        for (const std::string& name : Skill::PassiveSkillName::GetAllName()) {
            if (name.empty()) {
                continue;
            }
            auto process = std::make_shared<AddAbilitySkillProcess>();
            process->buffDatas = {{"CritRate", 0.5f}};
            process->buffExistTime = 4.0f;
            process->buffSourceName = "Upgrade_" + name;
            auto config =
                CreatureTest::MakeSkill(name, {{Skill::SkillCDType::Time, kSkillCoolDown}});
            config->skillType = Skill::SkillType::ActiveSkill;
            config->IsAutoCast = false;
            config->skillProcess = process;
            processes[name] = process;
            container->skillConfigs.push_back(std::move(config));
        }
        hero = &SpawnHero();
        hero->activeSkillContainer = container;
        // The thunder chains' first levels, as the run's scroll manager hands them the run: the
        // arrow's strikes as a weapon of their own, the sword's on its thunder swords' hits.
        thunderArrow.gameManager = run;
        thunderSword.gameManager = run;
        thunderSword.OnTrigger();
        Frames(1);  // the hero listens to its skill buttons from its start
    }
    void TearDown() override {
        thunderSword.ResetValue();
        RunFixture::TearDown();
    }

public:
    Game::BaseHero& Hero() const { return *hero; }
    Game::ThunderArrowLv1 thunderArrow;

protected:
    /// A ready enemy of that health from the run's spawner with a body a sword touches.
    Game::BaseEnemy& SpawnBody(std::int32_t health) {
        return SpawnFrom(CreatureTest::MakeEnemyConfig(health, {}, 1.0f));
    }

    /// Unlocks the upgrade skill through its sheet attribute and casts it from its button, so
    /// that it is cooling down for its full 30 s.
    Skill::BaseSkill& GainAndCast(const std::string& name) {
        Game::PlayerData& sheet = run->m_PlayerData();
        // Skill names and sheet attributes do not always match: "BigFlySword" is unlocked by
        // PassiveSkill_BigSword. A name outside this table makes at() throw.
        const std::map<std::string, Framework::PlayerAttribute<std::int32_t>*> attributes = {
            {"MultiArrow", &sheet.PassiveSkill_MultiArrow},
            {"BigArrow", &sheet.PassiveSkill_BigArrow},
            {"ThunderArrow", &sheet.PassiveSkill_ThunderArrow},
            {"MultiSword", &sheet.PassiveSkill_MultiSword},
            {"BigFlySword", &sheet.PassiveSkill_BigSword},
            {"ThunderSword", &sheet.PassiveSkill_ThunderSword},
        };
        attributes.at(name)->SetValue(1);
        // Looked up after the attribute is set, since an ungained skill is not found.
        Skill::BaseSkill* skill = hero->GetActiveSkill(name);
        EXPECT_NE(skill, nullptr) << name;
        // The bus message carries only the skill's name, and the hero made in SetUp answers it.
        Bus::Send<Bus::UseActiveSkill>(name);
        EXPECT_NEAR(skill->GetCurCDTime(), kSkillCoolDown, 1e-4f) << name;
        return *skill;
    }

    // Makes the booster of that class and wires it by hand, but does not trigger it, so a test can
    // still change its fields or check that it is not listening yet. An unknown class name fails
    // the expectation and returns null.
    std::shared_ptr<UpgradeSkillBooster> Booster(const std::string& className) {
        auto made = std::dynamic_pointer_cast<UpgradeSkillBooster>(
            Game::MakeUpgradeSkillBooster(className, className + "Scroll"));
        EXPECT_NE(made, nullptr) << className;
        if (made) {
            made->targetSkill = made->SkillName();
            made->gameManager = run;  // what the run's scroll manager hands every scroll
        }
        return made;
    }

    Game::ThunderSwordLv1 thunderSword;
    // Both pointers are set in SetUp and point to components that live in the fixture's world.
    Game::TempBuffManager* buffs = nullptr;
    Game::BaseHero* hero = nullptr;
    // Keyed by skill name.
    std::map<std::string, std::shared_ptr<AddAbilitySkillProcess>> processes;
};

using Testing::LandHit;
using Testing::RunWeapon;

// A big arrow of the hero's run striking the enemy, its crit made certain by the sheet's crit
// chance for that one strike: the arrow's crit raises the big-arrow crit.
void BigArrowCrit(Game::BaseHero& hero, Game::BaseEnemy& enemy) {
    Game::PlayerData& sheet = hero.gameManager->m_PlayerData();
    const float chance = sheet.CritRate.Value();
    sheet.CritRate.SetValue(1.0f);
    auto& arrow = RunWeapon<Game::BigArrow>(hero);
    arrow.OnProjectileHitEnemy(&arrow, &enemy, 0);
    sheet.CritRate.SetValue(chance);
}

// A big sword of the hero's run touching the enemy's body, its crit made certain by the sheet's
// crit chance for that one strike: the sword's crit raises the big-sword crit.
void BigSwordCrit(Game::BaseHero& hero, Game::BaseEnemy& enemy) {
    Engine::Collider* body = enemy.GetComponent<Engine::Collider>();
    ASSERT_NE(body, nullptr) << "a sword strikes what it touches";
    Game::PlayerData& sheet = hero.gameManager->m_PlayerData();
    const float chance = sheet.CritRate.Value();
    sheet.CritRate.SetValue(1.0f);
    RunWeapon<Game::BigFlySword>(hero).OnTriggerEnter(*body);
    sheet.CritRate.SetValue(chance);
}

// A thunder sword of the hero's run landing a hit on the enemy: the thunder sword's first level
// strikes the enemy it hit, and a strike that fells it is the level's kill.
void ThunderSwordKill(Game::BaseHero& hero, Game::BaseEnemy& enemy) {
    auto& sword = RunWeapon<Game::FlySword>(hero);
    sword.SetThunder(true);
    LandHit(sword, enemy, Game::DamageOrigin::Sword, 1);
    EXPECT_TRUE(enemy.IsDead()) << "felled by the thunder after the sword's hit";
}

struct BoosterCase {
    const char* className;
    const char* skillName;
    float addCD;
    int eventsPerCut;
    /// Each event is a kill: every raise strikes an enemy of its own.
    bool kills;
    std::function<void(UpgradeSkillScrollTest&, Game::BaseEnemy&)> raise;
};

class BoosterCutTest : public UpgradeSkillScrollTest,
                       public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(BoosterCutTest, EachEventOrEachTenthHitCutsTheGainedSkillsRemainingCooldown) {
    const BoosterCase& c = GetParam();
    Game::BaseEnemy& enemy = SpawnBody(1000);
    // The kills' enemies all spawn before the cast, as their spawn takes frames.
    std::vector<Game::BaseEnemy*> fodder;
    for (int i = 0; c.kills && i < 2 * c.eventsPerCut + 2; ++i) {
        fodder.push_back(&SpawnEnemy(2));
    }
    std::size_t used = 0;
    const auto raise = [&] { c.raise(*this, c.kills ? *fodder.at(used++) : enemy); };
    Skill::BaseSkill& skill = GainAndCast(c.skillName);
    auto booster = Booster(c.className);
    ASSERT_NE(booster, nullptr);
    EXPECT_FLOAT_EQ(booster->addCD, c.addCD) << "the class's default";

    raise();
    EXPECT_NEAR(skill.GetCurCDTime(), kSkillCoolDown, 1e-4f) << "not listening before its trigger";

    booster->Trigger();
    for (int i = 1; i < c.eventsPerCut; ++i) {
        raise();
    }
    EXPECT_NEAR(skill.GetCurCDTime(), kSkillCoolDown, 1e-4f) << "one short of a cut";
    raise();
    EXPECT_NEAR(skill.GetCurCDTime(), kSkillCoolDown + c.addCD, 1e-4f);
    EXPECT_EQ(booster->curKillEnemyCnt, 0);

    // A restart resets the level before the book grants it again: still one cut per event.
    booster->ResetValue();
    raise();
    booster->Trigger();
    for (int i = 0; i < c.eventsPerCut; ++i) {
        raise();
    }
    EXPECT_NEAR(skill.GetCurCDTime(), kSkillCoolDown + 2.0f * c.addCD, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, BoosterCutTest,
    ::testing::Values(
        BoosterCase{
            "BigArrowLv7", "BigArrow", -0.05f, 1, false,
            [](UpgradeSkillScrollTest& t, Game::BaseEnemy& e) { BigArrowCrit(t.Hero(), e); }},
        BoosterCase{
            "BigFlySwordLv7", "BigFlySword", -0.1f, 1, false,
            [](UpgradeSkillScrollTest& t, Game::BaseEnemy& e) { BigSwordCrit(t.Hero(), e); }},
        BoosterCase{"MultiArrowLv7", "MultiArrow", -0.1f, 10, false,
                    [](UpgradeSkillScrollTest& t, Game::BaseEnemy& e) {
                        LandHit(RunWeapon<Game::BasicArrow>(t.Hero()), e, Game::DamageOrigin::Arrow,
                                5);
                    }},
        BoosterCase{"MultiSwordLv7", "MultiSword", -0.1f, 10, false,
                    [](UpgradeSkillScrollTest& t, Game::BaseEnemy& e) {
                        LandHit(RunWeapon<Game::FlySword>(t.Hero()), e, Game::DamageOrigin::Sword,
                                5);
                    }},
        // The thunder arrow's strike lands as a weapon of its own: its first level holds off
        // a second strike for a second after each, and these events come within one frame.
        BoosterCase{"ThunderArrowLv7", "ThunderArrow", -0.1f, 1, false,
                    [](UpgradeSkillScrollTest& t, Game::BaseEnemy& e) {
                        LandHit(t.thunderArrow, e, Game::DamageOrigin::ThunderArrow, 3);
                    }},
        BoosterCase{
            "ThunderSwordLv7", "ThunderSword", -1.0f, 1, true,
            [](UpgradeSkillScrollTest& t, Game::BaseEnemy& e) { ThunderSwordKill(t.Hero(), e); }}),
    [](const auto& info) { return std::string(info.param.className); });

TEST_F(UpgradeSkillScrollTest, ABoosterBeforeItsSkillIsGainedCutsNothingAndOtherLevelsNeverCut) {
    Game::BaseEnemy& enemy = SpawnBody(1000);
    auto big = Booster("BigArrowLv7");
    big->Trigger();
    BigArrowCrit(*hero, enemy);  // no "BigArrow" skill yet: nothing to cut
    Skill::BaseSkill& skill = GainAndCast("BigArrow");
    BigSwordCrit(*hero, enemy);  // the other chain's event
    EXPECT_NEAR(skill.GetCurCDTime(), kSkillCoolDown, 1e-4f);
    EXPECT_EQ(Game::MakeUpgradeSkillBooster("BigArrowLv6", "x"), nullptr);
    EXPECT_EQ(Game::MakeUpgradeSkillBooster("bigarrowlv7", "x"), nullptr);
}

TEST_F(UpgradeSkillScrollTest, TheExtraBuffJoinsEveryLaterCastUntilTheLevelIsReset) {
    auto booster = Booster("MultiSwordLv7");
    // The extra buff is set before Trigger, which is the step that puts it on the shared process.
    booster->extendBuffKey = "CritRate";
    booster->extendBuffValue = 0.25f;
    booster->Trigger();
    const auto& process = processes.at("MultiSword");
    ASSERT_EQ(process->extendData.Buffs.size(), 1u);

    // Read before the cast, so the check below measures only what the skill adds.
    const float before = run->m_PlayerData().CritRate.Value();
    GainAndCast("MultiSword");
    const auto buff = buffs->FindBuff("Upgrade_MultiSword", "CritRate");
    ASSERT_NE(buff, nullptr);
    // The skill's own 0.5 and the extra 0.25 share the key CritRate and arrive as one buff of
    // 0.75.
    EXPECT_FLOAT_EQ(buff->buffValue, 0.75f) << "added to the skill's own buff of that key";
    EXPECT_FLOAT_EQ(run->m_PlayerData().CritRate.Value(), before + 0.75f);

    // The extra buff is kept in extendData apart from buffDatas, so the reset can drop it without
    // touching the authored values.
    booster->ResetValue();
    EXPECT_TRUE(process->extendData.Buffs.empty());
    EXPECT_FLOAT_EQ(process->buffDatas[0].value, 0.5f) << "the own buffs stay as authored";
}

TEST_F(UpgradeSkillScrollTest, TheThunderSwordBonusHoldsOnceDuringItsSkillsBuffsOnly) {
    auto booster = Booster("ThunderSwordLv7");
    booster->Trigger();
    auto& coef = run->m_PlayerData().Skill_ThunderSwordThunderAtkCoef;
    // Its buffs outlast its cooldown, so that a second cast starts while the first holds.
    processes.at("ThunderSword")->buffExistTime = kSkillCoolDown + 10.0f;

    GainAndCast("MultiSword");
    EXPECT_FLOAT_EQ(coef.Value(), 1.0f) << "another skill's buffs";
    GainAndCast("ThunderSword");
    EXPECT_FLOAT_EQ(coef.Value(), 1.5f);
    driver.RunSeconds(5.0);  // the other skill's 4 s are over
    EXPECT_FLOAT_EQ(coef.Value(), 1.5f);
    driver.RunSeconds(kSkillCoolDown - 4.0);  // ready again, its first buffs still on
    Bus::Send<Bus::UseActiveSkill>(std::string("ThunderSword"));
    EXPECT_FLOAT_EQ(coef.Value(), 1.5f) << "a second start takes the open bonus back first";
    driver.RunSeconds(10.0);  // the first cast's buffs end
    EXPECT_FLOAT_EQ(coef.Value(), 1.0f);
    EXPECT_EQ(booster->currentAddValue, 0.0f);
}

TEST_F(UpgradeSkillScrollTest, TheThunderArrowBonusPerTargetHoldsBetweenCasts) {
    auto booster = Booster("ThunderArrowLv7");
    booster->Trigger();
    auto& bonus = run->m_PlayerData().NormalAtk_ThunderArrowMoreEnemyDmg;
    GainAndCast("ThunderArrow");
    EXPECT_FLOAT_EQ(bonus.Value(), 0.0f);
    driver.RunSeconds(5.0);  // its 4 s of buffs are over
    EXPECT_FLOAT_EQ(bonus.Value(), 0.5f);
    driver.RunSeconds(kSkillCoolDown - 4.0);
    Bus::Send<Bus::UseActiveSkill>(std::string("ThunderArrow"));
    EXPECT_FLOAT_EQ(bonus.Value(), 0.0f);
    EXPECT_TRUE(processes.at("ThunderArrow")->extendData.Buffs.empty()) << "no extra buff";
}

TEST_F(UpgradeSkillScrollTest, TheHitCounterResumesFromAnyWholeNumberAndRefusesAnythingElse) {
    auto booster = Booster("MultiArrowLv7");
    booster->LoadRecover(3, {std::int64_t{7}});
    EXPECT_EQ(booster->curKillEnemyCnt, 7);
    EXPECT_EQ(booster->GetSaveData().size(), 1u);
    Game::BaseEnemy& enemy = SpawnEnemy(1000);
    Skill::BaseSkill& skill = GainAndCast("MultiArrow");
    Game::BasicArrow& arrow = RunWeapon<Game::BasicArrow>(*hero);
    for (int i = 0; i < 3; ++i) {
        LandHit(arrow, enemy, Game::DamageOrigin::Arrow, 5);
    }
    EXPECT_NEAR(skill.GetCurCDTime(), kSkillCoolDown - 0.1f, 1e-4f)
        << "triggered once, whatever the count, and counting on from 7";

    auto fresh = Booster("MultiSwordLv7");
    fresh->LoadRecover(1, {std::string("seven")});
    EXPECT_EQ(fresh->curKillEnemyCnt, 0) << "an error, the trigger's effect kept";
    fresh->LoadRecover(1, {});
    EXPECT_EQ(fresh->curKillEnemyCnt, 0);
    EXPECT_TRUE(Booster("BigFlySwordLv7")->GetSaveData().empty());
}

TEST_F(UpgradeSkillScrollTest, TheCooldownScrollChangesTheNamedSkillsFullCooldownByItsField) {
    Skill::BaseSkill& skill = GainAndCast("MultiArrow");
    // The scroll changes the full cooldown, not the time remaining, so this is the value to
    // compare with.
    const float full = skill.fullCoolDown();
    Game::ActiveSkillCDBonusScroll scroll("MultiArrowCDBonusScroll");
    scroll.gameManager = run;
    scroll.activeSkillName = "MultiArrow";
    scroll.addCDSecond = -2.0f;
    scroll.keyValueBase = 100.0f;  // the book value plays no part
    // Each trigger adds addCDSecond once, so two take 4 s off. Each Remove(1) below gives 2 s back
    // until the original cooldown is restored.
    scroll.Trigger();
    scroll.Trigger();
    EXPECT_FLOAT_EQ(skill.fullCoolDown(), full - 4.0f);
    scroll.Remove(1);
    EXPECT_FLOAT_EQ(skill.fullCoolDown(), full - 2.0f);
    scroll.Remove(1);
    EXPECT_FLOAT_EQ(skill.fullCoolDown(), full);

    // The scroll now names a skill the hero lacks, so the trigger must not fall back on the
    // MultiArrow skill it changed before.
    scroll.activeSkillName = "MultiSword";  // not gained: nothing changes
    scroll.Trigger();
    EXPECT_FLOAT_EQ(skill.fullCoolDown(), full);
}

TEST_F(UpgradeSkillScrollTest, TheDurationScrollLengthensTheSkillsBoostsOnItsSharedProcess) {
    Game::ActiveSkillExistBonusScroll scroll("MultiSwordExistBonusScroll");
    scroll.gameManager = run;
    scroll.skillProcess = "MultiSword";
    scroll.extendTime = 2.0f;
    // Two triggers add 4 s and one removal takes 2 s back, which leaves 2 s.
    scroll.Trigger();
    scroll.Trigger();
    scroll.Remove(1);
    EXPECT_FLOAT_EQ(processes.at("MultiSword")->extendData.AllBuffExtendTime, 2.0f);

    // Gained only after the scroll has acted: the extension sits on the process, so a skill
    // unlocked later still gets it.
    GainAndCast("MultiSword");
    const auto buff = buffs->FindBuff("Upgrade_MultiSword", "CritRate");
    ASSERT_NE(buff, nullptr);
    EXPECT_NEAR(buff->existTime, 6.0f, 0.05f) << "4 s of its own and 2 s from the scroll";

    Game::ActiveSkillExistBonusScroll none("NoneScroll");
    none.gameManager = run;
    none.Trigger();  // names no process: nothing happens
    EXPECT_FLOAT_EQ(processes.at("MultiSword")->extendData.AllBuffExtendTime, 2.0f);
}

TEST_F(UpgradeSkillScrollTest, TheCatalogueReadsEachNewClassWithItsOwnFields) {
    // The first two rows give whole numbers for fields that are read as floats. The booster's
    // values differ from the -0.1 s and ten hits it has by default, so the checks show that the
    // row was used.
    const auto rows = nlohmann::ordered_json::parse(R"([
        {"assetName": "ASkillCDScroll", "class": "ActiveSkillCDBonusScroll",
         "activeSkillName": "MultiArrow", "addCDSecond": -3},
        {"assetName": "ASkillTimeScroll", "class": "ActiveSkillExistBonusScroll",
         "skillProcess": "MultiSword", "extendTime": 2},
        {"assetName": "MultiSwordLv7Scroll", "class": "MultiSwordLv7", "addCD": -0.2,
         "minusCDNeedCnt": 4, "targetSkill": "MultiSword", "extendBuffKey": "Skill_DmgMultiplier",
         "extendBuffValue": 0.2}
    ])");
    Game::TableSource source{"rows"};
    std::vector<std::shared_ptr<Game::BaseGameScroll>> read;
    for (const auto& node : rows) {
        Game::RowReader row(node, "row", source);
        // Results keep the order of the rows, which the indexes below rely on.
        read.push_back(Game::ScrollAssetReader::Read(row));
    }
    // Checked before the fields, so a row the reader complained about fails here first.
    EXPECT_EQ(source.ProblemCount(), 0);
    // The casts prove that each "class" value produced its own scroll type.
    auto* cd = dynamic_cast<Game::ActiveSkillCDBonusScroll*>(read[0].get());
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->activeSkillName, "MultiArrow");
    EXPECT_FLOAT_EQ(cd->addCDSecond, -3.0f);
    auto* time = dynamic_cast<Game::ActiveSkillExistBonusScroll*>(read[1].get());
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->skillProcess, "MultiSword");
    auto* booster = dynamic_cast<UpgradeSkillBooster*>(read[2].get());
    ASSERT_NE(booster, nullptr);
    EXPECT_EQ(booster->minusCDNeedCnt, 4);
    EXPECT_FLOAT_EQ(booster->addCD, -0.2f);
    EXPECT_EQ(booster->extendBuffKey, "Skill_DmgMultiplier");
}

}  // namespace

}  // namespace Quarn::WeaponTest
