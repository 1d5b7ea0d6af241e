// MilestoneQuestUI: one activity track of the quest panel (daily or weekly quest points).
#include "economy/questpanel/MilestoneQuestUI.h"

#include <algorithm>

#include "economy/QuestManager.h"
#include "economy/QuestName.h"
#include "economy/questpanel/MilestoneRewardUIItem.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::UI {

using Localization::QuarnLocalization;

// Rebuilds the whole track: old views go, the reward lists are checked, one view is made per goal,
// then the bar and the button follow. The three lists run in parallel, entry i of each describing
// the same milestone.
void MilestoneQuestUI::SetUp(int curPoint, int scale, const QuarnQuest::QuestReward& reward,
                             const std::vector<std::string>& receiveStates,
                             std::function<void()> callback) {
    Engine::SceneObject* root = rewardItemRoot.Get();
    if (root != nullptr) {
        for (Engine::SceneObject* child : root->Children()) {
            // Hidden at once, because a destroyed object can last until the end of the frame and
            // would show beside the new views.
            child->SetActive(false);
            child->Destroy();
        }
    }
    rewardItems.clear();
    if (Engine::Text* title = mileStoneTitle.Get()) {
        title->SetText(QuarnLocalization::Get(milestoneQuestID + "_Title"));
    }
    if (Engine::Text* label = receiveBtnLabel.Get()) {
        label->SetText(QuarnLocalization::Get("ReceiveAll_Text"));
    }
    // The loop below indexes all three lists with one counter, so unequal lengths would read past
    // the shorter one.
    if (reward.goalList.size() != reward.rewardIDList.size() ||
        reward.goalList.size() != reward.rewardAmountList.size()) {
        Engine::Log::Error("reward data error");
        return;
    }
    callback_ = std::move(callback);
    // Kept at 1 or more because it is used as a divisor.
    maxGoal = std::max(1, scale);
    milestoneGoals = reward.goalList;
    for (std::size_t i = 0; i < reward.goalList.size() && root != nullptr && rewardItemTemplate;
         ++i) {
        MilestoneRewardUIItem* item = rewardItemTemplate(*root);
        if (item == nullptr) {
            continue;
        }
        // Goals past the end of the state list get an empty state instead of an out-of-range read.
        // The press handler captures this track by plain pointer, so the view must not outlive it.
        item->Setup(milestoneQuestID, reward.goalList[i], reward.rewardIDList[i],
                    reward.rewardAmountList[i], receiveStates.size() > i ? receiveStates[i] : "",
                    [this](const std::string& id, int goal) { OnRewardItemClick(id, goal); });
        if (auto* rect = item->GetSceneObject().GetComponent<Engine::RectTransform>()) {
            // Both anchors share one x, pinning the view to a point of the bar: goal 60 on a scale
            // of 120 stands at 0.5.
            const float x = GetItemAnchorMin(reward.goalList[i], maxGoal);
            rect->SetAnchors({x, 1.0f}, {x, 1.0f});
        }
        rewardItems.emplace_back(item);
    }
    UpdatePoint(curPoint, maxGoal);
    UpdateReceiveAllBtn(receiveStates);
}

// The ratio is not capped here: 150 points on a scale of 120 hand 1.25 to the slider, while the
// text shows 150.
void MilestoneQuestUI::UpdatePoint(int curPoint, int scale) {
    if (Engine::Slider* bar = progressBar.Get()) {
        bar->SetValue(static_cast<float>(curPoint) / static_cast<float>(std::max(1, scale)));
    }
    if (Engine::Text* points = mileStonePoint.Get()) {
        points->SetText(std::to_string(curPoint));
    }
}

void MilestoneQuestUI::UpdateReceiveAllBtn(const std::vector<std::string>& allRewardStates) {
    // One claimable milestone is enough to enable the button; an empty list disables it.
    const bool any = std::find(allRewardStates.begin(), allRewardStates.end(),
                               QuarnQuest::QuestStateName::CanReceive) != allRewardStates.end();
    if (Engine::Button* button = receiveAllBtn.Get()) {
        button->SetInteractable(any);
    }
    for (std::size_t i = 0; i < allRewardStates.size() && i < rewardItems.size(); ++i) {
        if (MilestoneRewardUIItem* item = rewardItems[i].Get()) {
            item->SetStateUI(allRewardStates[i]);
        }
    }
}

void MilestoneQuestUI::OnClickReceive() {
    // The claim comes before the callback, through which the owner learns that it has to redraw
    // the track.
    QuarnQuest::QuestManager::Instance()->TakeReward(milestoneQuestID, milestoneGoals);
    if (callback_) {
        callback_();
    }
}

void MilestoneQuestUI::OnRewardItemClick(const std::string& /*id*/, int /*goal*/) {
    OnClickReceive();
}

float MilestoneQuestUI::GetItemAnchorMin(int curGoal, int scale) {
    // Goals beyond the scale stay at the bar's end: 800 on 700 gives 1.0. The casts avoid integer
    // division, which would turn 60 / 120 into 0.
    return std::min(static_cast<float>(curGoal) / static_cast<float>(std::max(1, scale)), 1.0f);
}

std::vector<Engine::SceneObject*> MilestoneQuestUI::Marks() const {
    std::vector<Engine::SceneObject*> shown;
    for (const Engine::Ref<MilestoneRewardUIItem>& item : rewardItems) {
        if (MilestoneRewardUIItem* live = item.Get()) {
            // Destroyed views are skipped, but a live view without a mark adds a null pointer, so
            // callers must check each entry.
            shown.push_back(live->mark.Get());
        }
    }
    return shown;
}

}  // namespace Quarn::UI
