// The hero's upgrade skills: the names and container, the merged buffs, and casts from the
// button and by themselves that grant timed buffs and announce their start and end.
#include <string>
#include <vector>

#include "content/run/weapons/WeaponContent.h"
#include "creatures/skills/upgrade/AddAbilitySkillProcess.h"
#include "creatures/skills/upgrade/PassiveSkillContainer.h"
#include "creatures/skills/upgrade/PassiveSkillName.h"
#include "framework/events/BusEvents.h"
#include "run/buffs/TempBuffManager.h"
#include "tests/creatures/CreatureFixture.h"

namespace Quarn::WeaponTest {

namespace {

using Game::AbilityBuffData;
using Skill::AddAbilitySkillProcess;

// Reduces the buffs to key and value in list order, so that a whole list, its order included, can
// be checked with one comparison. Other fields of a buff are not compared.
std::vector<std::pair<std::string, float>> Pairs(const std::vector<AbilityBuffData>& buffs) {
    std::vector<std::pair<std::string, float>> pairs;
    for (const auto& buff : buffs) {
        pairs.emplace_back(buff.key, buff.value);
    }
    return pairs;
}

// The comparison is on the whole vector, so a reordered, added or dropped name fails here. The
// container test below walks the same list and relies on the blank entry to try a lookup that must
// fail.
TEST(UpgradeSkillNames, TheNamesListSixUpgradesThenOneEmptyEntry) {
    EXPECT_EQ(Skill::PassiveSkillName::GetAllName(),
              (std::vector<std::string>{"MultiArrow", "BigArrow", "ThunderArrow", "MultiSword",
                                        "BigFlySword", "ThunderSword", ""}));
}

TEST(UpgradeSkillNames, TheContainerFindsEachNameExactlyAndNothingElse) {
    const auto container = Content::UpgradeSkillContainer();
    for (const std::string& name : Skill::PassiveSkillName::GetAllName()) {
        // A fresh pointer for each name: a config left over from the previous round would
        // otherwise hide a lookup that reports a result without filling it in.
        std::shared_ptr<const Skill::SkillConfig> config;
        const bool found = container->TryGetSkillConfig(name, config);
        // The expected answer comes from the name itself: the six real names must be found, the
        // blank one must not.
        EXPECT_EQ(found, !name.empty()) << name;
        EXPECT_EQ(config != nullptr, found) << name;
        if (config) {
            EXPECT_EQ(config->skillName, name);
        }
    }
    std::shared_ptr<const Skill::SkillConfig> config;
    // Lookup is case-sensitive. "BigSword" is how the sheet attribute PassiveSkill_BigSword spells
    // it, while the skill itself is named "BigFlySword", so the attribute's spelling must not find
    // it.
    EXPECT_FALSE(container->TryGetSkillConfig("bigflysword", config));
    EXPECT_FALSE(container->TryGetSkillConfig("BigSword", config));
    EXPECT_EQ(config, nullptr);
}

// Shared keys are summed and new keys go to the end: A is 0.2 + 0.1 = 0.3, B stays 10, and C is
// appended with the 5 that came first, not 7 or 12.
TEST(UpgradeSkillBuffs, ExtraBuffsAddToTheOwnOnesByKeyAndLeaveTheAssetAlone) {
    AddAbilitySkillProcess process;
    process.buffDatas = {{"A", 0.2f}, {"B", 10.0f}};
    process.AddExtendBuff("A", 0.1f);
    process.AddExtendBuff("C", 5.0f);
    process.AddExtendBuff("C", 7.0f);  // refused: the key is there
    const auto combined = Pairs(process.CombineExtendBuff());
    ASSERT_EQ(combined.size(), 3u);
    EXPECT_EQ(combined[0].first, "A");
    EXPECT_FLOAT_EQ(combined[0].second, 0.3f);
    EXPECT_EQ(combined[1], (std::pair<std::string, float>{"B", 10.0f}));
    EXPECT_EQ(combined[2], (std::pair<std::string, float>{"C", 5.0f}));
    // Combining works on a copy. If it wrote the sum back, A would read 0.3 here and grow by
    // another 0.1 with each further combine.
    EXPECT_FLOAT_EQ(process.buffDatas[0].value, 0.2f);
    EXPECT_EQ(Pairs(process.extendData.Buffs),
              (std::vector<std::pair<std::string, float>>{{"A", 0.1f}, {"C", 5.0f}}));
    process.RemoveExtendBuff("A");
    // Removing a key that was never added changes nothing; C must still be there afterwards.
    process.RemoveExtendBuff("missing");
    EXPECT_EQ(Pairs(process.extendData.Buffs),
              (std::vector<std::pair<std::string, float>>{{"C", 5.0f}}));
    // The time is made non-zero first, so the zero after the reset shows that the reset clears the
    // time as well as the buffs.
    process.AddExtendTime(2.0f);
    process.ResetProcess();
    EXPECT_TRUE(process.extendData.Buffs.empty());
    EXPECT_EQ(process.extendData.AllBuffExtendTime, 0.0f);
}

// Builds a hero with one upgrade skill and counts the starts and ends the hero announces. A test
// calls Upgrade, passes the result to HeroWith, then raises the matching sheet attribute to unlock
// the skill.
class UpgradeSkillTest : public CreatureTest::RunFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the buff manager fetched next belongs to the
        // run scene.
        RunFixture::SetUp();
        buffs = Game::TempBuffManager::Instance();  // the run scene's
        ASSERT_NE(buffs, nullptr);
    }

    /// An upgrade skill whose process adds CritRate 0.5 for buffTime seconds.
    std::shared_ptr<Skill::SkillConfig> Upgrade(const char* name, bool autoCast, float buffTime,
                                                std::vector<AbilityBuffData> own) {
        // The fixture keeps the same process object the config points to, so a test can still
        // extend it, change its flags or start it directly after the config has been handed over.
        process = std::make_shared<AddAbilitySkillProcess>();
        process->buffDatas = std::move(own);
        process->buffExistTime = buffTime;
        process->buffSourceName = std::string("Upgrade_") + name;
        process->forceShowTempBuff = true;
        // The 30 s cooldown is far longer than a test here runs, so a skill that has been cast
        // stays on cooldown until the test ends.
        auto config = CreatureTest::MakeSkill(name, {{Skill::SkillCDType::Time, 30.0f}});
        config->skillType = Skill::SkillType::ActiveSkill;
        config->IsAutoCast = autoCast;
        config->skillProcess = process;
        return config;
    }

    /// The hero with a container of that one skill, unlocked through its sheet attribute.
    Game::BaseHero& HeroWith(std::shared_ptr<Skill::SkillConfig> config) {
        Game::BaseHero& hero = SpawnHero();
        auto container = std::make_shared<Skill::PassiveSkillContainer>();
        container->skillConfigs = {std::move(config)};
        // The container must be in place before a test raises the attribute, as the unlock looks
        // for the skill there.
        hero.activeSkillContainer = container;
        hero.OnStartActiveSkill.Add([this](Skill::BaseSkillProcess*) { ++starts; });
        hero.OnEndActiveSkill.Add([this](Skill::BaseSkillProcess*) { ++ends; });
        return hero;
    }

    // Tests compare this with a reading taken before the cast, so they don't depend on the hero's
    // starting critical rate.
    float Crit() { return run->m_PlayerData().CritRate.Value(); }

    Game::TempBuffManager* buffs = nullptr;
    std::shared_ptr<AddAbilitySkillProcess> process;
    int starts = 0;
    int ends = 0;
};

TEST_F(UpgradeSkillTest, TheButtonCastsAnUnlockedSkillThatBoostsForItsTimeAndAnnouncesBoth) {
    Game::BaseHero& hero =
        HeroWith(Upgrade(Skill::PassiveSkillName::MultiSword, false, 2.0f, {{"CritRate", 0.5f}}));
    const float before = Crit();
    Frames(2);
    EXPECT_TRUE(hero.ActiveSkills().empty()) << "locked until its attribute rises";
    run->m_PlayerData().PassiveSkill_MultiSword.SetValue(1);
    ASSERT_EQ(hero.ActiveSkills().size(), 1u);
    // Five frames are ample for an automatic skill, which the next test sees cast after one, so no
    // start here means the skill waits for the button.
    Frames(5);
    EXPECT_EQ(starts, 0) << "not an automatic skill";

    Bus::Send<Bus::UseActiveSkill>(std::string("ThunderSword"));  // not gained: nothing
    EXPECT_EQ(starts, 0);
    Bus::Send<Bus::UseActiveSkill>(std::string("MultiSword"));
    EXPECT_EQ(starts, 1);
    // No frame runs between the button's event and this check: the cast and its buff take effect
    // while the event is being sent.
    EXPECT_FLOAT_EQ(Crit(), before + 0.5f);
    EXPECT_FALSE(hero.ActiveSkills()[0]->IsAvailable()) << "its cooldown restarted";
    Bus::Send<Bus::UseActiveSkill>(std::string("MultiSword"));
    EXPECT_EQ(starts, 1) << "cooling: the button does nothing";

    // Brackets the 2 s boost: at 60 frames a second, 110 frames are 1.83 s and the 20 more make
    // 2.17 s.
    Frames(110);
    EXPECT_EQ(ends, 0);
    Frames(20);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(Crit(), before) << "the timed buff ran out";
}

TEST_F(UpgradeSkillTest, AnAutomaticSkillCastsByItselfWithItsExtendedTime) {
    Game::BaseHero& hero =
        HeroWith(Upgrade(Skill::PassiveSkillName::BigFlySword, true, 1.0f, {{"CritRate", 0.5f}}));
    // Time extensions add up, negative ones included: 1 + 2 - 1 = 2 s. The extra CritRate joins
    // the skill's own under the same key, giving 0.5 + 0.25 = 0.75.
    process->AddExtendTime(2.0f);
    process->AddExtendTime(-1.0f);
    process->AddExtendBuff("CritRate", 0.25f);
    const float before = Crit();
    run->m_PlayerData().PassiveSkill_BigSword.SetValue(1);
    Frames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(hero.ActiveSkills()[0]->GetSkillName(), "BigFlySword");
    const auto buff = buffs->FindBuff("Upgrade_BigFlySword", "CritRate");
    ASSERT_NE(buff, nullptr);
    EXPECT_FLOAT_EQ(buff->buffValue, 0.75f);
    // The tolerance leaves room for the frame that may already have been counted off the 2 s.
    EXPECT_NEAR(buff->existTime, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(Crit(), before + 0.75f);
    Frames(130);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(Crit(), before);
}

TEST_F(UpgradeSkillTest, ASkillWithoutBuffsShowsAnEmptyTimedEntryOnlyWhenForced) {
    HeroWith(Upgrade(Skill::PassiveSkillName::ThunderArrow, true, 1.0f, {}));
    run->m_PlayerData().PassiveSkill_ThunderArrow.SetValue(1);
    Frames(1);
    // With no buff to carry the skill's time, the forced flag still produces one entry, of value
    // 0, that lasts for that time.
    const auto entry = buffs->FindBuff("Upgrade_ThunderArrow", "");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->buffValue, 0.0f);

    process->forceShowTempBuff = false;
    // The entry of the first, automatic cast has to go, or the check below that no buff is active
    // would find it.
    buffs->RemoveAllBuff();
    Bus::Send<Bus::UseActiveSkill>(std::string("ThunderArrow"));  // cooling: try the asset
    EXPECT_EQ(starts, 1);
    // Starting the process directly bypasses the skill's cooldown, and it accepts a null caster.
    // Detach lets it run on without anyone holding its result.
    process->SkillStart(nullptr).Detach();
    EXPECT_EQ(starts, 2) << "the start is announced without any buff";
    EXPECT_TRUE(buffs->ActiveBuffs().empty());
    Frames(70);
    // Both runs announce their end, the automatic one too, although its entry was removed early:
    // the wait does not depend on the buff.
    EXPECT_EQ(ends, 2);
}

TEST_F(UpgradeSkillTest, ACasterDestroyedDuringTheBoostEndsItsWaitEarlyAndAnnouncesTheEnd) {
    HeroWith(Upgrade(Skill::PassiveSkillName::MultiArrow, false, 5.0f, {{"CritRate", 0.5f}}));
    Game::BaseEnemy& caster = SpawnEnemy(100);
    // The enemy is the caster, yet the start is counted through the hero's event, so the
    // announcement goes to the hero whoever casts.
    process->SkillStart(&caster).Detach();
    ASSERT_EQ(starts, 1);
    Frames(3);
    caster.GetSceneObject().Destroy();
    Frames(3);
    EXPECT_EQ(ends, 1) << "long before the 5 s are up";
    // Only the process's wait is tied to the caster. The buff was given for 5 s and stays in the
    // manager after the caster is gone.
    EXPECT_NE(buffs->FindBuff("Upgrade_MultiArrow", "CritRate"), nullptr)
        << "the buff's own expiry is the timed-buff manager's";
}

}  // namespace

}  // namespace Quarn::WeaponTest
