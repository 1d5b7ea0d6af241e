// Tests of the hero sheet's by-name access and the run manager's buff-pickup listeners.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "framework/tables/TalentConfig.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {
namespace {

// GetAttribute hands back a reference to the sheet's own member, not a copy, which the address
// check proves; that is why the 250 set through it reads back from InGameGold. The lookup is
// case-sensitive.
TEST(PlayerDataTest, AttributesAreReachedByTheirExactName) {
    PlayerData sheet;
    auto& gold = sheet.GetAttribute<std::int64_t>("InGameGold");
    EXPECT_EQ(&gold, &sheet.InGameGold);
    gold.SetValue(250);
    EXPECT_EQ(sheet.InGameGold.Value(), 250);
    EXPECT_TRUE(PlayerData::HasAttribute("InGameGold"));
    EXPECT_FALSE(PlayerData::HasAttribute("ingamegold"));
}

// An absent name and a present name asked for with the wrong type fail alike: InGameGold exists,
// but it is a 64-bit attribute, so requesting it as a 32-bit one throws the same exception with
// the same text.
TEST(PlayerDataTest, UnknownNameOrWrongTypeFailsWithTheNamedMessage) {
    PlayerData sheet;
    const struct {
        const char* name;
        bool asInt;
    } cases[] = {{"Currency_Gold", false}, {"ingamegold", false}, {"InGameGold", true}};
    for (const auto& c : cases) {
        try {
            if (c.asInt) {
                sheet.GetAttribute<std::int32_t>(c.name);
            } else {
                sheet.GetAttribute<std::int64_t>(c.name);
            }
            // Reached only when the lookup did not throw, so a call that wrongly succeeds fails
            // the test instead of passing unnoticed.
            ADD_FAILURE() << c.name << " was found";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Attribute with name '") + c.name +
                                                     "' does not exist or does not match the "
                                                     "expected type");
        }
    }
}

TEST(PlayerDataTest, NewSheetHoldsTheDefaultsInDeclarationOrder) {
    PlayerData sheet;
    EXPECT_EQ(sheet.Health.Value(), 200);
    EXPECT_FLOAT_EQ(sheet.NormalAtk_CoolDownMultiplier.Value(), 0.8f);
    EXPECT_EQ(sheet.Skill_UnitCount.Value(), 3);
    const auto names = PlayerData::GetAllAttribute();
    // The count is pinned, so adding or removing an attribute means updating it here; the checks
    // on the first and last names also pin the declaration order.
    ASSERT_EQ(names.size(), 119u);
    EXPECT_EQ(names.front(), "InGameGold");
    // The last real attribute sits one before the end, since the list closes with an entry that
    // names none; loops over the names have to skip that one.
    EXPECT_EQ(names[names.size() - 2], "Ad_WeaponRefreshLimitPerGame");
    EXPECT_EQ(names.back(), "");
}

// A by-name change and what it leaves: the attribute's value read back as a double.
struct ByNameCase {
    const char* key;
    // The alternative the variant holds matters as much as the number: 0.5f and 0.5 are different
    // cases for the same key.
    BuffValue value;
    double expected;
    // True when the change must be refused with one logged error; expected is then the attribute's
    // default.
    bool consoleError;
};

// RefByName yields a variant of pointers to differently typed attributes, so each integer kind is
// tried in turn and float is what remains. The closing std::get throws if the variant holds
// anything else, so keys passed here must name a real attribute.
double ReadBack(PlayerData& sheet, std::string_view key) {
    PlayerData::FieldRef ref = PlayerData::Fields().RefByName(sheet, key);
    if (auto** i = std::get_if<Framework::PlayerAttribute<std::int32_t>*>(&ref)) {
        return (*i)->Value();
    }
    if (auto** l = std::get_if<Framework::PlayerAttribute<std::int64_t>*>(&ref)) {
        return static_cast<double>((*l)->Value());
    }
    return std::get<Framework::PlayerAttribute<float>*>(ref)->Value();
}

// Each case gets a fresh sheet, so expected is the default plus the converted value:
// Skill_UnitCount starts at 3, and both 1.5 and 2.5 round to 2, giving 5. The value 3.0e10 exceeds
// the 32-bit maximum of about 2.1e9 and leaves the 3 alone.
TEST(PlayerDataTest, BuffValuesAddOrAreRefusedByTheAttributesKind) {
    const ByNameCase cases[] = {
        {"CritRate", 0.5f, 0.5, false},
        {"Def", 5.0f, 5.0, false},
        {"Skill_UnitCount", 1.5f, 5.0, false},  // 1.5 rounds half to even: 2
        {"Skill_UnitCount", 2.5f, 5.0, false},  // 2.5 rounds half to even: 2
        {"Skill_UnitCount", std::int32_t{4}, 7.0, false},
        {"Skill_UnitCount", 3.0e10f, 3.0, true},   // no 32-bit integer holds it
        {"CritRate", std::int32_t{1}, 0.0, true},  // a float attribute takes only floats
        {"CritRate", 0.5, 0.0, true},              // ... not doubles either
        {"InGameGold", std::int64_t{40}, 40.0, false},
        {"InGameGold", 40.0f, 0.0, true},  // a long attribute takes only longs
        {"ReviveTimes", std::int64_t{2}, 2.0, false},
    };
    for (const auto& c : cases) {
        PlayerData sheet;
        // Created inside the loop, before the change, so that the error count belongs to this case
        // alone.
        Engine::LogCapture log;
        sheet.GetBuffValue(c.key, c.value, {});
        EXPECT_DOUBLE_EQ(ReadBack(sheet, c.key), c.expected) << c.key << " #" << c.value.index();
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.consoleError ? 1 : 0) << c.key;
    }
}

TEST(PlayerDataTest, UnknownAndLobbyOnlyKeysChangeNothing) {
    const struct {
        const char* key;
        bool consoleError;
    } cases[] = {{"OfflineIncome", false},
                 {"TalentPoint", false},
                 {"Talent_", true},
                 {"critrate", true},
                 {"Currency_Gold", true}};
    for (const auto& c : cases) {
        // The second sheet is never changed and serves as the reference, so a stray write to any
        // named attribute shows up without listing the defaults here.
        PlayerData sheet, untouched;
        Engine::LogCapture log;
        sheet.GetBuffValue(c.key, 3.0f, {});
        for (const auto& name : PlayerData::GetAllAttribute()) {
            if (!name.empty()) {
                EXPECT_EQ(ReadBack(sheet, name), ReadBack(untouched, name)) << c.key << " " << name;
            }
        }
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, PlayerData::MismatchMessage(c.key)),
                  c.consoleError)
            << c.key;
    }
}

TEST(PlayerDataTest, MultiplyingKeysMultiplyInFloatAndOthersAdd) {
    PlayerData sheet;
    // Two rounds tell the rules apart: DefMultiplier goes 1, 0.8, 0.64, while Def goes 0, 5, 10.
    for (int i = 0; i < 2; ++i) {
        sheet.GetBuffValue("DefMultiplier", 0.8f, {});
        sheet.GetBuffValue("Def", 5.0f, {});
        sheet.GetBuffValue("Skill_CoolDownMultiplier", 0.9f, {});
        sheet.GetBuffValue("NormalAtk_CoolDownMultiplier", 0.5f, {});
    }
    EXPECT_EQ(sheet.DefMultiplier.Value(), 0.8f * 0.8f);
    EXPECT_EQ(sheet.Def.Value(), 10.0f);
    EXPECT_EQ(sheet.Skill_CoolDownMultiplier.Value(), 0.9f * 0.9f);
    // This attribute starts at 0.8 rather than 1, so two halvings leave 0.2. The comparison is
    // exact, so the expected product has to stay in float and in this order.
    EXPECT_EQ(sheet.NormalAtk_CoolDownMultiplier.Value(), 0.8f * 0.5f * 0.5f);
    for (const char* key :
         {"Skill_CoolDownMultiplier", "NormalAtk_CoolDownMultiplier", "ReviveDefMultiplier",
          "Pet_CoolDownMultiplier", "DefMultiplier", "ActiveSkill_CoolDownMultiplier"}) {
        EXPECT_TRUE(PlayerData::IsMultiplicative(key)) << key;
    }
    EXPECT_FALSE(PlayerData::IsMultiplicative("Def"));
    // Ending in "Multiplier" does not make a key multiplicative; this one adds.
    EXPECT_FALSE(PlayerData::IsMultiplicative("BossDmgMultiplier"));
}

// A float is truncated before the heal rate is applied: 10.7 becomes 10, and 10 * 1.5 = 15,
// whereas scaling first would give 16.05. Truncation goes toward zero, so -3.9 takes away 3, not
// 4.
TEST(PlayerDataTest, AddedHealthIsScaledByTheHealRateAndRoundedHalfToEven) {
    const struct {
        float healRate;
        BuffValue value;
        std::int64_t added;
    } cases[] = {
        {1.5f, 10.7f, 15},              // 10.7 truncates to 10
        {1.25f, 10.0f, 12},             // 12.5 goes to the even 12
        {1.25f, std::int64_t{30}, 38},  // 37.5 goes to the even 38
        {1.0f, std::int32_t{10}, 0},    // a 32-bit integer counts as nothing
        {1.0f, -3.9f, -3},
    };
    for (const auto& c : cases) {
        PlayerData sheet;
        sheet.HealRate.SetValue(c.healRate);
        sheet.GetBuffValue("Health", c.value, {});
        EXPECT_EQ(sheet.Health.Value(), 200 + c.added) << c.healRate;
    }
}

TEST(PlayerDataTest, ResetPutsEveryDefaultBackWithoutEvents) {
    PlayerData sheet;
    int events = 0;
    sheet.Health.OnValueUpdated.Add(
        std::function<void(std::int64_t)>([&](std::int64_t) { ++events; }));
    sheet.GetBuffValue("Health", std::int64_t{-50}, {});
    sheet.GetBuffValue("DefMultiplier", 0.5f, {});
    sheet.GetBuffValue("PassiveSkill_BigArrow", 1.0f, {});
    // The Health change above may already have raised events; clearing the counter leaves only
    // those of ResetValue to be counted.
    events = 0;
    sheet.ResetValue();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(sheet.Health.Value(), 200);
    EXPECT_EQ(sheet.DefMultiplier.Value(), 1.0f);
    EXPECT_EQ(sheet.PassiveSkill_BigArrow.Value(), 0);
}

// Truncation is toward zero, so -2.75 gives -2. Health is a 64-bit attribute and is refused with
// the same exception type as a name that does not exist.
TEST(PlayerDataTest, IntValueTruncatesFloatsAndRefusesLongsAndUnknownNames) {
    PlayerData sheet;
    sheet.SpeedForward.SetValue(-2.75f);
    EXPECT_EQ(sheet.GetIntValue("Skill_UnitCount"), 3);
    EXPECT_EQ(sheet.GetIntValue("SpeedForward"), -2);
    EXPECT_THROW(sheet.GetIntValue("Health"), std::invalid_argument);
    EXPECT_THROW(sheet.GetIntValue("Nothing"), std::invalid_argument);
}

// At level 3 the general ability is multiplied by the level, 0.01 * 3, while the milestones at 1
// and 3 are each added once, 2 + 5 = 7. The milestone at 5 is not reached, so its 100 stays out.
TEST(PlayerDataTest, TalentAddsItsGeneralAbilityPerLevelAndEachReachedMilestoneOnce) {
    auto talent = std::make_shared<TalentConfig>();
    talent->talentKey = "Talent_Sharp";
    talent->generalAbility = {{"CritRate", 0.01f}};
    talent->levelAbility = {{1, {"Def", 2.0f}}, {3, {"Def", 5.0f}}, {5, {"Def", 100.0f}}};
    // The leading null entry checks that the search for a talent passes over empty slots.
    const std::vector<std::shared_ptr<const TalentConfig>> talents = {nullptr, talent};

    PlayerData sheet;
    sheet.GetBuffValue("Talent_Sharp", std::int32_t{3}, talents);
    EXPECT_EQ(sheet.CritRate.Value(), 0.0f + 0.01f * 3.0f);
    EXPECT_EQ(sheet.Def.Value(), 7.0f);

    // Capturing starts after the valid call, so the count covers just the two below, which
    // together log a single error and leave Def at 7.
    Engine::LogCapture log;
    sheet.GetBuffValue("Talent_Sharp", 3.0f, talents);  // a level must be an integer
    sheet.GetBuffValue("Talent_Unknown", std::int32_t{3}, talents);
    EXPECT_EQ(sheet.Def.Value(), 7.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

TEST(PlayerDataTest, SaveFillsGoldEnhancementThenTalentsInStoredOrder) {
    Common::GameSave save;
    save.EnhanceGold.Add("Def", 4);
    save.EnhanceGold.Add("Nothing", 2);  // no row: adds nothing to an attribute it lacks
    save.Talents.Add("Talent_Sharp", 2);
    EnhanceGoldConfig table;
    table.enhanceDatas.push_back({});
    table.enhanceDatas.back().ability = "Def";
    table.enhanceDatas.back().value = 1.5f;
    auto talent = std::make_shared<TalentConfig>();
    talent->talentKey = "Talent_Sharp";
    talent->generalAbility = {{"Def", 0.25f}};

    PlayerData sheet;
    // Def is raised and then reset first, so the total also shows that the fill starts from the
    // default: 4 levels * 1.5 = 6 from gold, then 2 levels * 0.25 = 0.5 from the talent. A
    // leftover 100 would make it 106.5.
    sheet.GetBuffValue("Def", 100.0f, {});
    sheet.ResetValue();
    sheet.InitEnhanceGold(save, &table);
    sheet.InitEnhanceTalent(save, {talent});
    EXPECT_EQ(sheet.Def.Value(), 6.0f + 0.5f);

    PlayerData withoutApp(save);  // no app root: the defaults stay
    EXPECT_EQ(withoutApp.Def.Value(), 0.0f);
}

struct BuffJournal {
    void OnBuff(const std::string& source, const std::string& key, float value) {
        // std::to_string writes a float with six decimals, hence the "0.500000" in the expected
        // entry.
        entries.push_back(source + "/" + key + "/" + std::to_string(value));
    }
    std::vector<std::string> entries;
};

TEST(GameManagerTest, BuffListenersComeAndGoByTargetAndMethod) {
    Engine::World world;
    // Declared between the world and the managers: destruction runs in reverse, so the managers go
    // while the singleton world is still set and the world itself is still alive.
    Framework::SingletonWorld::Scope scope{world};
    Quarn::Testing::RunManagers managers{world};
    GameManager& manager = managers.Run();
    EXPECT_EQ(GameManager::Instance(), &manager);
    BuffJournal journal, stranger;

    // Removing a target that was never added must do nothing, and must not disturb listeners added
    // later.
    manager.RemovePlayerGetBuffListener(&stranger, &BuffJournal::OnBuff);  // never added
    manager.AddPlayerGetBuffListener(&journal, &BuffJournal::OnBuff);
    manager.RaisePlayerGetBuff("BuffItem", "CritRate", 0.5f);
    manager.RemovePlayerGetBuffListener(&journal, &BuffJournal::OnBuff);
    // Raised after the removal, so the 0.25 must not reach the journal, which keeps just the first
    // entry.
    manager.RaisePlayerGetBuff("BuffItem", "CritRate", 0.25f);

    EXPECT_EQ(journal.entries, (std::vector<std::string>{"BuffItem/CritRate/0.500000"}));
    EXPECT_EQ(manager.CurMode(), Main::GameMode::Normal) << "no app root, no start pack";
    EXPECT_EQ(manager.m_PlayerData().InGameGold.Value(), 0);
}

}  // namespace
}  // namespace Quarn::Game
