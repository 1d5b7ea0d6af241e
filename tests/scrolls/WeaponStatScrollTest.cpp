// Weapon stat scrolls: each class changes its arrow or sword attributes by its rule on a grant
// and gives them back on removal; the lobby hero view sees only the changes meant for it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "run/PlayerData.h"
#include "scrolls/core/ScrollAssetReader.h"
#include "scrolls/families/WeaponStatScroll.h"
#include "tests/scrolls/ScrollRunFixture.h"

namespace Quarn::Game::Testing {
namespace {

// The tests make weapon stat scrolls by class name, grant and remove them, and compare the
// PlayerData sheet before and after. StackingCases states what one grant of a class should do;
// Make turns a row into a scroll, Get reads an attribute by key, and After works out the expected
// result. These scrolls do not come from the fixture's catalogue, so each test that grants one
// sets its gameManager first. Separate tests cover speed-to-damage, strength transfer, the lobby
// sheet, zero factors and grants outside a run.
float Get(PlayerData& sheet, const std::string& key) {
    PlayerData::FieldRef ref = PlayerData::Fields().RefByName(sheet, key);
    // Float attributes are read directly and the rest through GetIntValue, so whole counts and
    // rates can share one table and one comparison.
    if (auto** f = std::get_if<Framework::PlayerAttribute<float>*>(&ref)) {
        return (*f)->Value();
    }
    return static_cast<float>(sheet.GetIntValue(key));
}

enum class Rule { Add, Multiply };

// The expected effect of one grant on one attribute, written out by hand so that it does not
// depend on the scroll's own code.
struct Change {
    const char* key;
    Rule rule;
    float perGrant;  // added, or the factor
};

// One class with its inputs and expected effects. The value v becomes keyValueBase; for most rows
// it equals perGrant, but counts and the heavy weapons differ.
struct Case {
    const char* className;
    float v;
    float field;  // the own field, when the class has one
    std::vector<Change> changes;
};

// Builds the scroll of a row, or returns null when the factory does not know the class, which
// leaves the check to the caller. The row's changes are not read here, so callers with their own
// expectations may leave them empty.
std::shared_ptr<WeaponStatScroll> Make(const Case& c) {
    auto scroll = std::dynamic_pointer_cast<WeaponStatScroll>(
        MakeWeaponStatScroll(c.className, std::string("Test") + c.className));
    if (scroll) {
        scroll->keyValueBase = c.v;
        // Leaves room for the two grants each stacking case makes.
        scroll->maxGetAmount = 3;
        // Most classes have no field of their own, and the 0 in their rows is then ignored.
        if (!scroll->FieldName().empty()) {
            scroll->SetFieldValue(c.field);
        }
    }
    return scroll;
}

// Counts change by whole units, cut toward zero: 1.5 adds 1, 2.7 adds 2 and -1.5 takes 1 away. The
// heavy weapons make two changes at once, the cooldown factor coming from their own field and the
// added damage from v. The table is built on first use and shared by the tests.
const std::vector<Case>& StackingCases() {
    static const std::vector<Case> cases = {
        {"AdditionalArrowScroll", 0.2f, 0, {{"NormalAtk_AddtionalArrowRate", Rule::Add, 0.2f}}},
        {"ArrowRainBoostScroll", 1.5f, 0, {{"NormalAtk_UnitCount", Rule::Add, 1.0f}}},
        {"ArrowDamageUpScroll", 0.2f, 0, {{"NormalAtk_DmgMultiplier", Rule::Add, 0.2f}}},
        {"ArrowRareDmgBoostScroll", 0.2f, 0, {{"NormalAtk_DmgMultiplier", Rule::Add, 0.2f}}},
        {"LegendaryArrowScroll", 0.2f, 0, {{"NormalAtk_DmgMultiplier", Rule::Add, 0.2f}}},
        {"ArrowNormalCDBoostScroll",
         0.9f,
         0,
         {{"NormalAtk_CoolDownMultiplier", Rule::Multiply, 0.9f}}},
        {"ArrowRareCDBoostScroll",
         0.85f,
         0,
         {{"NormalAtk_CoolDownMultiplier", Rule::Multiply, 0.85f}}},
        {"ArrowNormalCritRateBoostScroll", 0.2f, 0, {{"NormalAtk_ExtraCritRate", Rule::Add, 0.2f}}},
        {"ArrowRareCritRateBoostScroll", 0.2f, 0, {{"NormalAtk_ExtraCritRate", Rule::Add, 0.2f}}},
        {"ArrowNormalCritDmgBoostScroll",
         0.2f,
         0,
         {{"NormalAtk_ExtraCritDmgMulti", Rule::Add, 0.2f}}},
        {"ArrowRareCritDmgBoostScroll",
         0.2f,
         0,
         {{"NormalAtk_ExtraCritDmgMulti", Rule::Add, 0.2f}}},
        {"LongRangeShotScroll", 0.5f, 0, {{"NormalAtk_ExtraDistance", Rule::Add, 0.5f}}},
        {"RapidArrowScroll", 2.0f, 0, {{"NormalAtk_ExtraFlySpeed", Rule::Add, 2.0f}}},
        {"HeavyArrowScroll",
         0.3f,
         1.5f,
         {{"NormalAtk_CoolDownMultiplier", Rule::Multiply, 1.5f},
          {"NormalAtk_DmgMultiplier", Rule::Add, 0.3f}}},
        {"SwordCountNormalUpScroll", 1.0f, 0, {{"Skill_UnitCount", Rule::Add, 1.0f}}},
        {"SwordCountRareUpScroll", 2.7f, 0, {{"Skill_UnitCount", Rule::Add, 2.0f}}},
        {"SwordCountEpicUpScroll", -1.5f, 0, {{"Skill_UnitCount", Rule::Add, -1.0f}}},
        {"SwordDamageUpScroll", 0.2f, 0, {{"Skill_DmgMultiplier", Rule::Add, 0.2f}}},
        {"SwordRareDmgBoostScroll", 0.2f, 0, {{"Skill_DmgMultiplier", Rule::Add, 0.2f}}},
        {"UltimateSwordScroll", 0.2f, 0, {{"Skill_DmgMultiplier", Rule::Add, 0.2f}}},
        {"SwordNormalCDBoostScroll", 0.9f, 0, {{"Skill_CoolDownMultiplier", Rule::Multiply, 0.9f}}},
        {"SwordRareCDBoostScroll", 0.8f, 0, {{"Skill_CoolDownMultiplier", Rule::Multiply, 0.8f}}},
        {"SwordNormalCritRateBoostScroll", 0.2f, 0, {{"Skill_ExtraCritRate", Rule::Add, 0.2f}}},
        {"SwordRareCritRateBoostScroll", 0.2f, 0, {{"Skill_ExtraCritRate", Rule::Add, 0.2f}}},
        {"SwordNormalCritDmgBoostScroll", 0.2f, 0, {{"Skill_ExtraCritDmgMulti", Rule::Add, 0.2f}}},
        {"SwordRareCritDmgBoostScroll", 0.2f, 0, {{"Skill_ExtraCritDmgMulti", Rule::Add, 0.2f}}},
        {"SwordRangeUpScroll", 0.4f, 0, {{"Skill_ExtraDistance", Rule::Add, 0.4f}}},
        {"RapidSwordScroll", 1.0f, 0, {{"Skill_ExtraFlySpeed", Rule::Add, 1.0f}}},
        {"SwordStrikeComboScroll", 0.2f, 0, {{"Skill_SecondAtkRate", Rule::Add, 0.2f}}},
        {"SwordTargetShiftScroll", 0.2f, 0, {{"Skill_ChangeTargetCritRate", Rule::Add, 0.2f}}},
        {"HeavySwordScroll",
         0.3f,
         1.25f,
         {{"Skill_CoolDownMultiplier", Rule::Multiply, 1.25f},
          {"Skill_DmgMultiplier", Rule::Add, 0.3f}}},
    };
    return cases;
}

// Added amounts grow with the number of grants, while factors compound: a start of 0.8 with two
// grants of 0.9 gives 0.8 * 0.81 = 0.648.
float After(float before, const Change& change, int grants) {
    return change.rule == Rule::Add ? before + static_cast<float>(grants) * change.perGrant
                                    : before * std::pow(change.perGrant, grants);
}

class WeaponStatScrollTest : public ScrollRunTest {};

TEST_F(WeaponStatScrollTest, EveryStackingClassChangesAndGivesBackItsAttributes) {
    StartRun();
    MakeManager();
    PlayerData& sheet = run->m_PlayerData();
    // All cases run on one sheet, so whatever a scroll fails to give back would still be there for
    // the next one.
    for (const Case& c : StackingCases()) {
        SCOPED_TRACE(c.className);
        auto scroll = Make(c);
        ASSERT_NE(scroll, nullptr);
        scroll->gameManager = run;
        // The starting values are read anew for each case, because dividing a factor back out can
        // leave a tiny rounding difference behind.
        std::vector<float> before;
        for (const Change& change : c.changes) {
            before.push_back(Get(sheet, change.key));
        }
        manager->TriggerScroll(scroll.get());
        // The second grant tells stacking from a change that is applied just once or overwritten.
        manager->TriggerScroll(scroll.get());
        for (std::size_t i = 0; i < c.changes.size(); ++i) {
            EXPECT_NEAR(Get(sheet, c.changes[i].key), After(before[i], c.changes[i], 2), 1e-5f)
                << c.changes[i].key;
        }
        // A single RemoveEvent must take back both grants.
        manager->RemoveEvent(scroll.get());
        for (std::size_t i = 0; i < c.changes.size(); ++i) {
            EXPECT_NEAR(Get(sheet, c.changes[i].key), before[i], 1e-5f) << c.changes[i].key;
        }
    }
}

TEST_F(WeaponStatScrollTest, TheTableCoversEveryClassAndTheReaderMakesThem) {
    // These classes are not in StackingCases and are named by hand. A new class has to go into the
    // table or into this set, or the comparison below fails.
    std::set<std::string> covered{"ArrowSpeedToDmgScroll", "SwordSpeedToDmgScroll",
                                  "ArrowToSwordScroll", "SwordToArrowScroll", "ArrowPierceScroll"};
    for (const Case& c : StackingCases()) {
        covered.insert(c.className);
    }
    const std::vector<std::string> all = WeaponStatScrollClasses();
    // Equality works both ways: a class without a row fails, and so does a row whose class is no
    // longer listed.
    EXPECT_EQ(covered, std::set<std::string>(all.begin(), all.end()));
    for (const std::string& name : all) {
        // The asset reader must reach the same family by class name, since it is asked for each
        // name in the list.
        auto made = ScrollAssetReader::Make(name, name);
        EXPECT_NE(dynamic_cast<WeaponStatScroll*>(made.get()), nullptr) << name;
    }
    // A scroll class of another family gives null from this factory instead of a scroll.
    EXPECT_EQ(MakeWeaponStatScroll("CritBoostScroll", "CritBoostScroll"), nullptr);
}

TEST_F(WeaponStatScrollTest, CooldownBoostStacksByItsFactorAndDividesBack) {
    StartRun();
    PlayerData& sheet = run->m_PlayerData();
    // The numbers below start from this default, so the test stops here if it changes.
    ASSERT_FLOAT_EQ(sheet.NormalAtk_CoolDownMultiplier.Value(), 0.8f);
    auto boost = MakeWeaponStatScroll("ArrowNormalCDBoostScroll", "ArrowNormalCDBoostScroll");
    boost->gameManager = run;
    boost->keyValueBase = 0.9f;
    boost->OnTrigger();
    // The factor applies to the current value: 0.8 * 0.9 = 0.72, then 0.72 * 0.9 = 0.648.
    EXPECT_NEAR(sheet.NormalAtk_CoolDownMultiplier.Value(), 0.72f, 1e-6f);
    boost->OnTrigger();
    EXPECT_NEAR(sheet.NormalAtk_CoolDownMultiplier.Value(), 0.648f, 1e-6f);
    // Dividing by 0.9 twice returns to 0.8; subtracting a fixed amount would not.
    boost->Remove(2);
    EXPECT_NEAR(sheet.NormalAtk_CoolDownMultiplier.Value(), 0.8f, 1e-6f);
}

TEST_F(WeaponStatScrollTest, SpeedToDamageRemovalTakesBackItsGrantsAndKeepsOtherCapRaises) {
    StartRun();
    PlayerData& sheet = run->m_PlayerData();
    auto scroll = MakeWeaponStatScroll("ArrowSpeedToDmgScroll", "ArrowSpeedToDmgScroll");
    scroll->gameManager = run;
    scroll->keyValueBase = 0.5f;
    scroll->OnTrigger();
    scroll->OnTrigger();
    scroll->OnTrigger();
    // Each grant adds a fixed 0.01 to the multiplier and keyValueBase to the cap, so three grants
    // give 0.03 and 3 * 0.5 = 1.5.
    EXPECT_NEAR(sheet.NormalAtk_SpeedToDmgMultiplier.Value(), 0.03f, 1e-6f);
    EXPECT_NEAR(sheet.NormalAtk_SpeedToDmgMaxMulti.Value(), 1.5f, 1e-6f);
    // Something else raises the cap too (a buff of the run).
    sheet.NormalAtk_SpeedToDmgMaxMulti.SetValue(sheet.NormalAtk_SpeedToDmgMaxMulti.Value() + 0.2f);
    // Two grants take 2 * 0.5 off the cap of 1.7 and leave 0.7. Removal has to subtract its own
    // share; resetting the cap would lose the 0.2 added from elsewhere.
    scroll->Remove(2);
    EXPECT_NEAR(sheet.NormalAtk_SpeedToDmgMultiplier.Value(), 0.01f, 1e-6f) << "two grants back";
    EXPECT_NEAR(sheet.NormalAtk_SpeedToDmgMaxMulti.Value(), 0.7f, 1e-6f)
        << "the other raise of the cap stays";
    scroll->Remove(1);
    EXPECT_NEAR(sheet.NormalAtk_SpeedToDmgMultiplier.Value(), 0.0f, 1e-6f);
    EXPECT_NEAR(sheet.NormalAtk_SpeedToDmgMaxMulti.Value(), 0.2f, 1e-6f);
    // All three grants are already back, so one more removal must not push the multiplier to
    // -0.01.
    scroll->Remove(1);
    EXPECT_NEAR(sheet.NormalAtk_SpeedToDmgMultiplier.Value(), 0.0f, 1e-6f) << "nothing left";

    auto sword = MakeWeaponStatScroll("SwordSpeedToDmgScroll", "SwordSpeedToDmgScroll");
    sword->gameManager = run;
    sword->keyValueBase = 0.25f;
    // The sword variant follows the same rule on the Skill attributes: 0.01 for the multiplier and
    // its own 0.25 for the cap.
    sword->OnTrigger();
    EXPECT_NEAR(sheet.Skill_SpeedToDmgMultiplier.Value(), 0.01f, 1e-6f);
    EXPECT_NEAR(sheet.Skill_SpeedToDmgMaxMulti.Value(), 0.25f, 1e-6f);
}

TEST_F(WeaponStatScrollTest, TransferMovesStrengthAndUndoesOneGrant) {
    StartRun();
    PlayerData& sheet = run->m_PlayerData();
    // Starting both sides at 1.0 lets the results be read directly as what a grant takes and
    // gives.
    sheet.NormalAtk_FinalAtkMultiplier.SetValue(1.0f);
    sheet.Skill_FinalAtkMultiplier.SetValue(1.0f);
    auto toSword = MakeWeaponStatScroll("ArrowToSwordScroll", "ArrowToSwordScroll");
    toSword->gameManager = run;
    toSword->keyValueBase = 0.4f;
    toSword->OnTrigger();
    // The giving side drops by 0.3 and the receiving side gains keyValueBase, here 0.4. The drop
    // is the same in the second half of the test, where the value is 0.5.
    EXPECT_NEAR(sheet.NormalAtk_FinalAtkMultiplier.Value(), 0.7f, 1e-6f);
    EXPECT_NEAR(sheet.Skill_FinalAtkMultiplier.Value(), 1.4f, 1e-6f);
    toSword->Remove(1);
    EXPECT_NEAR(sheet.NormalAtk_FinalAtkMultiplier.Value(), 1.0f, 1e-6f);
    EXPECT_NEAR(sheet.Skill_FinalAtkMultiplier.Value(), 1.0f, 1e-6f);

    auto toArrow = MakeWeaponStatScroll("SwordToArrowScroll", "SwordToArrowScroll");
    toArrow->gameManager = run;
    toArrow->keyValueBase = 0.5f;
    toArrow->OnTrigger();
    // One grant was made, so a removal of three undoes just that one. The next grant then lands on
    // 0.7 and 1.5, as a first grant would; undoing more would shift both numbers.
    toArrow->Remove(3);
    toArrow->OnTrigger();
    EXPECT_NEAR(sheet.Skill_FinalAtkMultiplier.Value(), 0.7f, 1e-6f);
    EXPECT_NEAR(sheet.NormalAtk_FinalAtkMultiplier.Value(), 1.5f, 1e-6f);
}

TEST_F(WeaponStatScrollTest, TheLobbyViewSeesCountsRhythmAndSpeedOnly) {
    PlayerData lobby;  // the lobby hero view's own sheet, outside any run
    const float cooldown = lobby.NormalAtk_CoolDownMultiplier.Value();
    const float arrowDamage = lobby.NormalAtk_DmgMultiplier.Value();
    const float swordDamage = lobby.Skill_DmgMultiplier.Value();
    // The rows mix classes that should show in the lobby with ones that should not. Their change
    // lists are empty because the expectations stand below.
    const std::vector<Case> lobbyCases = {
        {"SwordCountNormalUpScroll", 1.0f, 0, {}}, {"RapidArrowScroll", 2.0f, 0, {}},
        {"SwordDamageUpScroll", 0.5f, 0, {}},      {"HeavyArrowScroll", 0.3f, 1.5f, {}},
        {"HeavySwordScroll", 0.3f, 1.5f, {}},      {"ArrowRareCDBoostScroll", 0.5f, 0, {}},
        {"AdditionalArrowScroll", 0.25f, 0, {}},   {"ArrowRainBoostScroll", 2.9f, 0, {}},
        {"LongRangeShotScroll", 3.0f, 0, {}},
    };
    for (const Case& c : lobbyCases) {
        // AddIntoPlayerData writes to the sheet it is given, so no gameManager is set. The scrolls
        // share one sheet and their effects add up.
        Make(c)->AddIntoPlayerData(lobby);
    }
    EXPECT_EQ(lobby.Skill_UnitCount.Value(), PlayerData().Skill_UnitCount.Value() + 1);
    EXPECT_FLOAT_EQ(lobby.NormalAtk_ExtraFlySpeed.Value(),
                    PlayerData().NormalAtk_ExtraFlySpeed.Value() + 2.0f);
    // The heavy arrow's 1.5 and the cooldown boost's 0.5 both apply, leaving 0.75 of the starting
    // value.
    EXPECT_NEAR(lobby.NormalAtk_CoolDownMultiplier.Value(), cooldown * 1.5f * 0.5f, 1e-6f);
    EXPECT_NEAR(lobby.NormalAtk_AddtionalArrowRate.Value(),
                PlayerData().NormalAtk_AddtionalArrowRate.Value() + 0.25f, 1e-6f);
    // A value of 2.9 counts as two whole arrows here too.
    EXPECT_EQ(lobby.NormalAtk_UnitCount.Value(), PlayerData().NormalAtk_UnitCount.Value() + 2);
    EXPECT_EQ(lobby.NormalAtk_DmgMultiplier.Value(), arrowDamage) << "heavy damage stays out";
    EXPECT_EQ(lobby.Skill_DmgMultiplier.Value(), swordDamage);
    // The heavy sword's cooldown factor stays out of the lobby, unlike the heavy arrow's.
    EXPECT_EQ(lobby.Skill_CoolDownMultiplier.Value(),
              PlayerData().Skill_CoolDownMultiplier.Value());
    EXPECT_EQ(lobby.NormalAtk_ExtraDistance.Value(), PlayerData().NormalAtk_ExtraDistance.Value());
}

TEST_F(WeaponStatScrollTest, AZeroFactorIsRefusedRatherThanBreakingTheCooldown) {
    StartRun();
    PlayerData& sheet = run->m_PlayerData();
    // The own field is the cooldown factor, and multiplying by 0 would wipe out the cooldown with
    // no way to divide it back. Only that change is skipped; the 0.3 damage is still added and
    // later returned.
    auto heavy = Make({"HeavyArrowScroll", 0.3f, 0.0f, {}});
    heavy->gameManager = run;
    const float cooldown = sheet.NormalAtk_CoolDownMultiplier.Value();
    const float damage = sheet.NormalAtk_DmgMultiplier.Value();
    heavy->OnTrigger();
    // Exact equality is meant: the attribute must not be touched at all.
    EXPECT_EQ(sheet.NormalAtk_CoolDownMultiplier.Value(), cooldown);
    EXPECT_NEAR(sheet.NormalAtk_DmgMultiplier.Value(), damage + 0.3f, 1e-6f);
    heavy->Remove(1);
    EXPECT_EQ(sheet.NormalAtk_CoolDownMultiplier.Value(), cooldown);
    EXPECT_NEAR(sheet.NormalAtk_DmgMultiplier.Value(), damage, 1e-6f);

    // Here the factor comes from keyValueBase instead of an own field, and it is refused in the
    // same way.
    auto boost = Make({"SwordRareCDBoostScroll", 0.0f, 0, {}});
    boost->gameManager = run;
    boost->OnTrigger();
    boost->Remove(2);
    // Dividing by a zero factor on removal would leave infinity or NaN, which this check catches.
    EXPECT_TRUE(std::isfinite(sheet.Skill_CoolDownMultiplier.Value()));
    EXPECT_EQ(sheet.Skill_CoolDownMultiplier.Value(),
              PlayerData().Skill_CoolDownMultiplier.Value());
}

TEST_F(WeaponStatScrollTest, NothingChangesOutsideARun) {
    for (const Case& c : StackingCases()) {
        auto scroll = Make(c);
        // StartRun has not been called, so this pointer is null for every case.
        scroll->gameManager = run;
        scroll->OnTrigger();  // no run manager: must not throw or touch anything
        scroll->Remove(1);
    }
    auto transfer = MakeWeaponStatScroll("ArrowToSwordScroll", "ArrowToSwordScroll");
    transfer->gameManager = run;
    transfer->OnTrigger();
    transfer->Remove(1);
    // The run starts only after the grants, and its sheet must still hold the default count.
    StartRun();
    EXPECT_EQ(run->m_PlayerData().Skill_UnitCount.Value(), PlayerData().Skill_UnitCount.Value());
}

}  // namespace
}  // namespace Quarn::Game::Testing
