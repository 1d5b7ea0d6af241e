// MilestoneQuestUI: one activity track of the quest panel (daily or weekly quest points).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/vocab/QuestReward.h"

namespace Quarn::UI {

class MilestoneRewardUIItem;

/// The track's points on a bar of a fixed scale, its milestone rewards placed along the bar at
/// their goals (claimed ones marked), and a button that claims every reached milestone.
class MilestoneQuestUI : public Engine::Component {
public:
    /// "Milestone_Daily" or "Milestone_Weekly".
    std::string milestoneQuestID;
    Engine::Ref<Engine::Text> mileStoneTitle;
    Engine::Ref<Engine::Text> mileStonePoint;
    Engine::Ref<Engine::Slider> progressBar;
    Engine::Ref<Engine::SceneObject> rewardItemRoot;
    Engine::Ref<Engine::Button> receiveAllBtn;
    Engine::Ref<Engine::Text> receiveBtnLabel;
    /// Makes one reward under the root (the reward template).
    std::function<MilestoneRewardUIItem*(Engine::SceneObject&)> rewardItemTemplate;

    void SetUp(int curPoint, int maxGoal, const QuarnQuest::QuestReward& reward,
               const std::vector<std::string>& receiveStates, std::function<void()> callback);
    void UpdatePoint(int curPoint, int maxGoal);
    void UpdateReceiveAllBtn(const std::vector<std::string>& allRewardStates);
    void OnClickReceive();
    /// A reward's press: claims everything claimable on the track.
    void OnRewardItemClick(const std::string& id, int goal);
    /// Where a goal's reward stands along the bar (0 to 1).
    static float GetItemAnchorMin(int curGoal, int maxGoal);

    const std::vector<int>& MilestoneGoals() const { return milestoneGoals; }
    /// The rewards, in goal order.
    const std::vector<Engine::Ref<MilestoneRewardUIItem>>& RewardItems() const {
        return rewardItems;
    }
    /// The claimed marks of the rewards, in goal order.
    std::vector<Engine::SceneObject*> Marks() const;

private:
    std::vector<int> milestoneGoals;
    int maxGoal = 1;
    std::vector<Engine::Ref<MilestoneRewardUIItem>> rewardItems;
    std::function<void()> callback_;
};

}  // namespace Quarn::UI
