// Tests of the in-run record as the save carries it: typed members and members kept verbatim.
#include <gtest/gtest.h>

#include "framework/save/FileSavedData.h"
#include "framework/save/GameSave.h"

namespace {

using namespace Quarn::Framework;
using Quarn::Save::FileSavedData;

// The literal is compared as text afterwards, so its number forms matter: 16777216.0 must keep its
// ".0", and 0.1 must come back as 0.1 although it is held as a float.
TEST(FileSavedDataTest, ARecordSurvivesASaveAndLoadUnchanged) {
    const std::string record =
        R"({"Mode":40,"PassedAreaRecord":["0_0","1_1"],"AreaID":"1_1","Exp":0.1,)"
        R"("Map":[[{"EventType":2,"BaseAreaType":1,"Level":3,"ID":"0_0","baseAreaConfig":null,)"
        R"("eventConfig":null,"NextNodeIDList":["1_0","1_1"],"EventSettingData":{"w":0.25}}]],)"
        R"("FlagData":{"Health@0.05":3},)"
        R"("ScrollData":[{"name":"Multishot","activeTimes":2,"extraData":[3,2.5,true,"x"]}],)"
        R"("PlayerData":[{"type":"long","key":"Health","value":16777216.0}],)"
        R"("ActiveSkillData":[],"TempBuffData":[],"WeaponData":{"SwordCDList":[0.5]}})";
    // The record is the only member of this save text, so the other fields of the save keep their
    // defaults.
    auto save = Quarn::Common::GameSave::FromSaveText(R"({"IngameRecord":)" + record + "}");
    ASSERT_TRUE(save);
    // A missing record is a null pointer, so this check must come before the reads below.
    ASSERT_TRUE(save->IngameRecord);
    EXPECT_EQ(save->IngameRecord->Mode, Quarn::Main::GameMode{40});
    EXPECT_EQ(save->IngameRecord->PassedAreaRecord, (std::vector<std::string>{"0_0", "1_1"}));
    EXPECT_EQ(save->IngameRecord->Exp, 0.1f);
    ASSERT_TRUE(save->IngameRecord->FlagData);
    EXPECT_EQ(save->IngameRecord->FlagData->Get("Health@0.05"), 3);

    std::string text = save->ToSaveText();
    // Searching for the whole record as one substring checks member order, nulls and number forms
    // together. A single changed byte makes the search fail.
    EXPECT_NE(text.find(R"("IngameRecord":)" + record), std::string::npos);
}

// Only PassedAreaRecord starts as an empty list; the later containers start absent and are written
// as null. Exp is written as 0.0, so a float keeps a fraction even when it is whole.
TEST(FileSavedDataTest, AFreshRecordWritesEveryMemberInOrder) {
    std::string text;
    JsonTextWriter writer(text);
    WriteJsonValue(writer, std::make_shared<FileSavedData>());
    EXPECT_EQ(text, R"({"Mode":0,"PassedAreaRecord":[],"AreaID":null,"Exp":0.0,"Map":null,)"
                    R"("FlagData":null,"ScrollData":null,"PlayerData":null,"ActiveSkillData":null,)"
                    R"("TempBuffData":null,"WeaponData":null})");
}

}  // namespace
