// ChapterQuestData: one chapter quest row of the editor data.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quarn::Game {

/// A one-time goal of a story chapter and its reward: the chapter's mode name, the conditions
/// ("Type_n" or a bare type: "PassLevel", "ArrowTalent", "SwordTalent", "FinishAll") and the
/// reward item with its amount.
struct ChapterQuestData {
    std::string mode;
    std::vector<std::string> conditions;
    std::string rewardId;
    std::int64_t rewardAmount = 0;

    ChapterQuestData() = default;
    ChapterQuestData(std::string mode, std::vector<std::string> conditions, std::string rewardId,
                     std::int64_t rewardAmount)
        : mode(std::move(mode)),
          conditions(std::move(conditions)),
          rewardId(std::move(rewardId)),
          rewardAmount(rewardAmount) {}
};

}  // namespace Quarn::Game
