// QuestName, QuestStateName, QuestTypeName: the fixed texts of the quest system.
#pragma once

#include <string_view>

namespace Quarn::QuarnQuest {

/// The goal keys counted in the save's `Quest_Goal`, and the two milestone track ids.
struct QuestName {
    static constexpr std::string_view Login_Daily = "Login_Daily";
    static constexpr std::string_view Challenge_Main_Attend = "Challenge_Main_Attend";
    static constexpr std::string_view Challenge_Sub1_Attend = "Challenge_Sub1_Attend";
    static constexpr std::string_view Challenge_Sub2_Attend = "Challenge_Sub2_Attend";
    static constexpr std::string_view Challenge_Sub3_Attend = "Challenge_Sub3_Attend";
    static constexpr std::string_view Challenge_Sub4_Attend = "Challenge_Sub4_Attend";
    static constexpr std::string_view Stamina_Cost = "Stamina_Cost";
    static constexpr std::string_view Scroll_Draw = "Scroll_Draw";
    static constexpr std::string_view Pet_Draw = "Pet_Draw";
    static constexpr std::string_view Pet_Upgrade = "Pet_Upgrade";
    static constexpr std::string_view AD_Watch = "AD_Watch";
    static constexpr std::string_view Talent_Draw = "Talent_Draw";
    static constexpr std::string_view Milestone_Daily = "Milestone_Daily";
    static constexpr std::string_view Milestone_Weekly = "Milestone_Weekly";
};

/// The states a quest goal is shown in.
struct QuestStateName {
    static constexpr std::string_view CanReceive = "CanReceive";
    static constexpr std::string_view HasReceived = "HasReceived";
    static constexpr std::string_view NotFinished = "NotFinished";
};

/// The type names of quest rows (read only by the type filter of the quest id list).
struct QuestTypeName {
    static constexpr std::string_view Day = "Day";
    static constexpr std::string_view Week = "Week";
    static constexpr std::string_view Activity = "Activity";
};

}  // namespace Quarn::QuarnQuest
