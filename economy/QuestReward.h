// QuestReward: the reward row of one quest.
#pragma once

#include <string>
#include <vector>

namespace Quarn::QuarnQuest {

/// What a quest pays, as three parallel lists: entry i pays rewardAmountList[i] of the item
/// rewardIDList[i] when goal goalList[i] is claimed (several entries may share a goal).
struct QuestReward {
    std::string QuestID;
    std::vector<int> goalList;
    std::vector<std::string> rewardIDList;
    std::vector<float> rewardAmountList;
};

}  // namespace Quarn::QuarnQuest
