// QuestRewardConfig: the quest rewards, looked up by quest id.
#include "framework/tables/QuestRewardConfig.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Reads the reward rows, evens out their three lists and indexes the rows by quest id on demand.
// Load trims a row before storing it, so an index valid in one list is valid in the other two.
// QuestRewardList copies the rows at its first call and doesn't see later changes to rewardList.
QuestRewardConfig QuestRewardConfig::Load(const nlohmann::ordered_json& document,
                                          TableSource& source) {
    QuestRewardConfig table;
    RowReader root(document, "", source);
    root.ReadRows("rewardList", [&table](RowReader& row) {
        QuarnQuest::QuestReward reward;
        row.Read("QuestID", reward.QuestID)
            .Read("goalList", reward.goalList)
            .Read("rewardIDList", reward.rewardIDList)
            .Read("rewardAmountList", reward.rewardAmountList);
        if (reward.rewardIDList.size() != reward.goalList.size() ||
            reward.rewardAmountList.size() != reward.goalList.size()) {
            // The three lists are read in step; a short one would be read past its end.
            row.Source().Warn(row.Path(),
                              "goalList, rewardIDList and rewardAmountList differ "
                              "in length; the entries past the shortest are dropped");
            // Lengths 3, 3 and 2 give n = 2, and the third goal and reward id go. One empty list
            // empties the other two, yet the row itself is kept.
            std::size_t n = std::min({reward.goalList.size(), reward.rewardIDList.size(),
                                      reward.rewardAmountList.size()});
            reward.goalList.resize(n);
            reward.rewardIDList.resize(n);
            reward.rewardAmountList.resize(n);
        }
        table.rewardList.push_back(std::move(reward));
    });
    return table;
}

const std::map<std::string, QuarnQuest::QuestReward, std::less<>>&
QuestRewardConfig::QuestRewardList() const {
    if (!rewardMap_) {
        // Sets the map even when no row has an id, so an empty result isn't rebuilt at each call.
        rewardMap_.emplace();
        for (const QuarnQuest::QuestReward& reward : rewardList) {
            if (!reward.QuestID.empty()) {
                rewardMap_->insert_or_assign(reward.QuestID, reward);
            }
        }
    }
    return *rewardMap_;
}

}  // namespace Quarn::Game
