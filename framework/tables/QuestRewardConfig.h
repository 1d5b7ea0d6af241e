// QuestRewardConfig: the quest rewards, looked up by quest id.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/vocab/QuestReward.h"
#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// The quest reward table. `QuestRewardList` maps each quest id to its reward row, built at
/// its first read like QuestConfig's map (no id: left out; a later row wins). Main thread only.
class QuestRewardConfig {
public:
    std::vector<QuarnQuest::QuestReward> rewardList;

    /// Reads the table from its file's document, noting what it skips.
    static QuestRewardConfig Load(const nlohmann::ordered_json& document, TableSource& source);
    /// The map from quest id to reward row.
    const std::map<std::string, QuarnQuest::QuestReward, std::less<>>& QuestRewardList() const;

private:
    mutable std::optional<std::map<std::string, QuarnQuest::QuestReward, std::less<>>> rewardMap_;
};

}  // namespace Quarn::Game
