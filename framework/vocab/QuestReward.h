// QuestReward: the reward row of one quest.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Quarn::QuarnQuest {

/// What a quest pays, as three parallel lists: entry i pays rewardAmountList[i] of the item
/// rewardIDList[i] when goal goalList[i] is claimed (several entries may share a goal).
struct QuestReward {
    std::string QuestID;
    std::vector<int> goalList;
    std::vector<std::string> rewardIDList;
    std::vector<float> rewardAmountList;

    /// Appends one entry to all three lists (row building only).
    void AddReward(int goal, std::string id, float amount) {
        goalList.push_back(goal);
        rewardIDList.push_back(std::move(id));
        rewardAmountList.push_back(amount);
    }
    /// The (item name, amount) pairs of every entry whose goal equals `goal`, in list order.
    /// Entries past the end of a shorter list (a damaged row) are left out.
    std::vector<std::pair<std::string, float>> GetTargetGoalReward(int goal) const {
        std::vector<std::pair<std::string, float>> pairs;
        const std::size_t count =
            std::min({goalList.size(), rewardIDList.size(), rewardAmountList.size()});
        for (std::size_t i = 0; i < count; ++i) {
            if (goalList[i] == goal) {
                pairs.emplace_back(rewardIDList[i], rewardAmountList[i]);
            }
        }
        return pairs;
    }
};

}  // namespace Quarn::QuarnQuest
