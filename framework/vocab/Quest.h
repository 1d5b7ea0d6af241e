// Quest: one quest definition row of the editor data.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace Quarn::QuarnQuest {

/// A quest definition: its id (for a normal quest also the key of its goal counter; the two
/// milestone tracks are "Milestone_Daily" and "Milestone_Weekly"), its goal values in ascending
/// order (a normal quest has one) and its type name ("Day", "Week", "Activity").
struct Quest {
    std::string QuestID;
    std::vector<int> Milestones;
    std::string typeName;

    /// Adds a goal value, keeping the list ascending (row building only).
    void AddProgress(int goal) {
        Milestones.push_back(goal);
        std::sort(Milestones.begin(), Milestones.end());
    }
};

}  // namespace Quarn::QuarnQuest
