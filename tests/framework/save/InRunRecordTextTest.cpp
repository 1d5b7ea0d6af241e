// The in-run record's text form: exact round trips and the bounds of a record read from text.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "framework/save/FileSavedData.h"
#include "framework/save/GameSave.h"

namespace {

using namespace Quarn;
using Save::FileSavedData;
using Save::InRunRecordLimits;

// A record as a run writes it: every member filled, numbers in each of their forms.
const std::string kRecord =
    R"({"Mode":1,"PassedAreaRecord":["1_0","2_1"],"AreaID":"2_1","Exp":123.5,)"
    R"("Map":[[{"EventType":0,"BaseAreaType":0,"Level":1,"ID":"1_0","baseAreaConfig":null,)"
    R"("eventConfig":null,"NextNodeIDList":["2_0","2_1"],"EventSettingData":null}],)"
    R"([{"EventType":3,"BaseAreaType":1,"Level":2,"ID":"2_0","baseAreaConfig":"Forest",)"
    R"("eventConfig":"Angel","NextNodeIDList":[],"EventSettingData":{"ID":7,"Weight":0.5}},)"
    R"({"EventType":2,"BaseAreaType":0,"Level":2,"ID":"2_1","baseAreaConfig":null,)"
    R"("eventConfig":null,"NextNodeIDList":[],"EventSettingData":null}]],)"
    R"("FlagData":{"Health@0.05":3,"Health@0.1":1,"AtkRate@1E+20":2},)"
    R"("ScrollData":[{"name":"Multishot","activeTimes":2,"extraData":[]},)"
    R"({"name":"Frost","activeTimes":1,"extraData":[3,2.5,true,"x",null,-9007199254740993]}],)"
    R"("PlayerData":[{"type":"long","key":"Health","value":16777217},)"
    R"({"type":"float","key":"SpeedForward","value":7.25},)"
    R"({"type":"long","key":"InGameGold","value":16777216.0},)"
    R"({"type":"int","key":"ReviveTimes","value":1}],)"
    R"("ActiveSkillData":[{"Name":"Axe","curCD":1.5,"fullCD":8.0,"curKill":0.0,"fullKill":0.0}],)"
    R"("TempBuffData":[{"SourceName":"Shrine","Key":"AtkRate","Value":0.2,"RemainTime":4.9}],)"
    R"("WeaponData":{"SwordCDList":[0.5,0.0,1.25]}})";

// Writes the record on its own, without a save around it, so that the text can be compared from
// its first byte to its last. A null pointer is allowed and gives "null".
std::string Written(const std::shared_ptr<FileSavedData>& record) {
    std::string text;
    Framework::JsonTextWriter writer(text);
    WriteJsonValue(writer, record);
    return text;
}

// The record is placed between two ordinary fields. Tests can then check that the name before it
// and the 42 gems after it were read, whatever happened to the record.
std::unique_ptr<Common::GameSave> SaveWith(const std::string& record) {
    return Common::GameSave::FromSaveText(R"({"PlayerName":{"Value":"Mira"},"IngameRecord":)" +
                                          record + R"(,"Currency_Gem":{"Value":42}})");
}

TEST(InRunRecordTextTest, ARecordRoundTripsByteForByteThroughTheSave) {
    auto save = SaveWith(kRecord);
    ASSERT_TRUE(save);
    ASSERT_TRUE(save->IngameRecord);
    // The comparison covers the forms a plain number type would lose: 16777216.0 next to 16777217,
    // the exponent in the key AtkRate@1E+20, and null next to an empty list.
    EXPECT_EQ(Written(save->IngameRecord), kRecord);

    const FileSavedData& record = *save->IngameRecord;
    EXPECT_EQ(record.Mode, Main::GameMode::Hard);
    ASSERT_TRUE(record.Map);
    ASSERT_EQ(record.Map->size(), 2u);
    // The outer index is the row and the inner one the node within it, so this is the first node
    // of the second row.
    EXPECT_EQ((*record.Map)[1][0].ID, "2_0");
    EXPECT_EQ((*record.Map)[1][0].EventType, 3);
    EXPECT_EQ(record.FlagData->Get("Health@0.05"), 3);
    EXPECT_EQ(record.FlagData->Get("Health@0.1"), 1);
    EXPECT_EQ(record.WeaponData->SwordCDList, (std::vector<float>{0.5f, 0.0f, 1.25f}));
    EXPECT_EQ((*record.ActiveSkillData)[0].fullCD, 8.0f);
    EXPECT_EQ((*record.TempBuffData)[0].RemainTime, 4.9f);
}

// A number without a fraction comes back as a 64-bit integer and one with a fraction as a double.
// std::get throws when the other type is held, so the type is checked along with the value.
TEST(InRunRecordTextTest, ScrollResumeValuesComeBackAsWholeNumbersOrDoubles) {
    auto save = SaveWith(kRecord);
    ASSERT_TRUE(save && save->IngameRecord);
    const auto& extra = (*save->IngameRecord->ScrollData)[1].extraData;
    ASSERT_EQ(extra.size(), 6u);
    EXPECT_EQ(std::get<std::int64_t>(extra[0].value), 3);
    EXPECT_EQ(std::get<double>(extra[1].value), 2.5);
    EXPECT_EQ(std::get<bool>(extra[2].value), true);
    EXPECT_EQ(std::get<std::string>(extra[3].value), "x");
    // A null keeps its place in the list as an empty value, so the positions of the values after
    // it do not shift.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(extra[4].value));
    // This is -(2^53 + 1), which a double cannot hold, so the number must never pass through one.
    EXPECT_EQ(std::get<std::int64_t>(extra[5].value), -9007199254740993);
}

TEST(InRunRecordTextTest, WholeAttributesAbove2To24AreKeptExactly) {
    auto save = SaveWith(kRecord);
    ASSERT_TRUE(save && save->IngameRecord);
    const auto& attributes = *save->IngameRecord->PlayerData;
    EXPECT_TRUE(attributes[0].value.IsWhole());
    // 16777217 is 2^24 + 1, the first whole number that a float cannot hold. Read through a float,
    // it would become 16777216.
    EXPECT_EQ(attributes[0].value.AsInt64(), 16777217);
    EXPECT_EQ(attributes[1].value.AsFloat(), 7.25f);
    // A float form (an earlier record's) is read as the float, truncated for an integer kind.
    EXPECT_FALSE(attributes[2].value.IsWhole());
    EXPECT_EQ(attributes[2].value.AsInt64(), 16777216);
    // The fraction is dropped towards zero, so -2.75 gives -2 and not -3.
    EXPECT_EQ(Save::SavedNumber(-2.75f).AsInt64(), -2);
    // A float beyond the 64-bit range stops at the maximum, because casting it directly would be
    // undefined behaviour in C++.
    EXPECT_EQ(Save::SavedNumber(3.0e30f).AsInt64(), std::numeric_limits<std::int64_t>::max());

    // Written by the run from an integer attribute, the exact number reaches the text.
    auto record = std::make_shared<FileSavedData>();
    // The list is absent in a fresh record, so it is created before the first entry goes in.
    record->PlayerData.emplace();
    record->PlayerData->push_back({"long", "Health", std::int64_t{123456789012}});
    EXPECT_NE(Written(record).find(R"("value":123456789012})"), std::string::npos);
}

// The number in the key is the shortest text that reads back as the same float, so 0.05f gives
// "0.05" and 5.0f gives "5" without a fraction. Splitting can therefore compare the value for
// exact equality.
TEST(InRunRecordTextTest, FlagKeysJoinTheAbilityKeyAndTheShortestValueText) {
    EXPECT_EQ(Save::MakeFlagBuffKey("Health", 0.05f), "Health@0.05");
    EXPECT_EQ(Save::MakeFlagBuffKey("Atk", 5.0f), "Atk@5");
    auto parts = Save::SplitFlagBuffKey("Health@0.05");
    EXPECT_EQ(parts.abilityKey, "Health");
    EXPECT_EQ(parts.value, 0.05f);
    // A number that cannot be read leaves the value empty, so callers must check it before use.
    EXPECT_FALSE(Save::SplitFlagBuffKey("Health@abc").value);
    // Without an "@" the whole text is the ability key.
    EXPECT_EQ(Save::SplitFlagBuffKey("Health").abilityKey, "Health");
}

TEST(InRunRecordTextTest, AKeyGivenTwiceKeepsItsFirstPlaceAndItsLastCount) {
    auto save = SaveWith(R"({"Mode":0,"FlagData":{"A@1":1,"B@1":2,"A@1":5}})");
    ASSERT_TRUE(save && save->IngameRecord && save->IngameRecord->FlagData);
    using Entries = std::vector<std::pair<std::string, std::int32_t>>;
    // The entries are compared as an ordered list: "A@1" stays ahead of "B@1", although its count
    // of 5 was read last.
    EXPECT_EQ(save->IngameRecord->FlagData->entries, (Entries{{"A@1", 5}, {"B@1", 2}}));
}

TEST(InRunRecordTextTest, NoRecordIsNullAndARepairedSaveHoldsNone) {
    EXPECT_EQ(Written(nullptr), "null");
    // Both forms mean that there is no record, and neither may make the save around them fail.
    for (const char* none : {"null", R"("")"}) {
        auto save = SaveWith(none);
        ASSERT_TRUE(save) << none;
        EXPECT_FALSE(save->IngameRecord) << none;
    }
}

// Hostile records: huge counts, long lists, unknown keys are held to bounds with a console
// error, and the save around them is read whole.
TEST(InRunRecordTextTest, HugeCountsAndLongListsAreBoundedAndLogged) {
    std::string passed = "[";
    // The list is built from the limit itself, 50 entries over, so the test still holds if the
    // limit changes.
    for (std::size_t i = 0; i < InRunRecordLimits::kMaxListLength + 50; ++i) {
        passed += (i == 0 ? "" : ",") + std::string("\"1_0\"");
    }
    passed += "]";
    const std::string record =
        R"({"Mode":0,"PassedAreaRecord":)" + passed +
        R"(,"FlagData":{"Health@0.05":2147483647,"Atk@1":-5,"Def@1":4},)"
        R"("ScrollData":[{"name":"Multishot","activeTimes":100000000,"extraData":[]}]})";
    // The capture must exist before the save is read, as the errors are logged during the reading.
    Engine::LogCapture log;
    auto save = SaveWith(record);
    ASSERT_TRUE(save);
    // The gems come after the record in the text, so the entries cut off did not disturb the
    // reading position.
    EXPECT_EQ(save->Currency_Gem.Value(), 42);
    EXPECT_EQ(save->PlayerName.Value(), "Mira");
    ASSERT_TRUE(save->IngameRecord);
    const FileSavedData& read = *save->IngameRecord;
    EXPECT_EQ(read.PassedAreaRecord.size(), InRunRecordLimits::kMaxListLength);
    EXPECT_EQ(read.FlagData->Get("Health@0.05"), InRunRecordLimits::kMaxCount);
    // Counts are held between 0 and the limit: -5 becomes 0, the largest 32-bit integer becomes
    // the limit, and 4 stays as it is.
    EXPECT_EQ(read.FlagData->Get("Atk@1"), 0);
    EXPECT_EQ(read.FlagData->Get("Def@1"), 4);
    EXPECT_EQ((*read.ScrollData)[0].activeTimes, InRunRecordLimits::kMaxCount);
    // Each message names the list, key or scroll it concerns, so the entry can be found in the
    // save.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "PassedAreaRecord"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Health@0.05"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Multishot"));
}

// Currency_Gem is a field of the save but not an attribute of a run, so its entry is left out and
// the two around it close up in their order.
TEST(InRunRecordTextTest, UnknownAttributeKeysAreDroppedWithAnError) {
    const std::string record =
        R"({"Mode":0,"PlayerData":[{"type":"long","key":"Health","value":500},)"
        R"({"type":"int","key":"Currency_Gem","value":999999},)"
        R"({"type":"float","key":"SpeedForward","value":6.0}]})";
    Engine::LogCapture log;
    auto save = SaveWith(record);
    ASSERT_TRUE(save && save->IngameRecord);
    const auto& attributes = *save->IngameRecord->PlayerData;
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0].key, "Health");
    EXPECT_EQ(attributes[1].key, "SpeedForward");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Currency_Gem"));
    // The gems are still the 42 of the save itself; the 999999 in the record did not reach them.
    EXPECT_EQ(save->Currency_Gem.Value(), 42);
}

// A value of the wrong kind fails the save's reading with the reason, which sends the keeper
// down its repair (drop the record, read the rest again).
TEST(InRunRecordTextTest, WrongKindsFailTheReadingForTheKeepersRepair) {
    // The rows go from single values to whole containers. Mode 999 is a number, yet it is refused
    // as a mode, and 1e60 is a valid number but too large for a float. The last row puts an array
    // where the record object belongs.
    const char* cases[] = {
        R"({"Mode":"hard"})",
        R"({"Mode":999})",
        R"({"Mode":0,"Exp":"lots"})",
        R"({"Mode":0,"FlagData":{"Health@0.05":"x"}})",
        R"({"Mode":0,"FlagData":[1,2]})",
        R"({"Mode":0,"ScrollData":[{"name":"A","activeTimes":1,"extraData":[{"a":1}]}]})",
        R"({"Mode":0,"PlayerData":[{"type":"int","key":"Health","value":true}]})",
        R"({"Mode":0,"PlayerData":[{"type":"float","key":"SpeedForward","value":1e60}]})",
        R"({"Mode":0,"WeaponData":[0.5]})",
        R"([1,2,3])",
    };
    for (const char* record : cases) {
        Engine::LogCapture log;
        // The text is declared inside the loop, so a reason left by an earlier row cannot make a
        // later one pass.
        std::string error;
        auto save = Common::GameSave::FromSaveText(
            R"({"IngameRecord":)" + std::string(record) + "}", &error);
        EXPECT_FALSE(save) << record;
        EXPECT_FALSE(error.empty()) << record;
    }
}

}  // namespace
