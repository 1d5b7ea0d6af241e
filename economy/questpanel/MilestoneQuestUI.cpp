// MilestoneQuestUI: one activity track of the quest panel (daily or weekly quest points).
#include "economy/questpanel/MilestoneQuestUI.h"

#include <algorithm>

#include "economy/QuestManager.h"
#include "economy/QuestName.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "framework/items/UIItem.h"
#include "framework/save/QuarnItem.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::UI {

using Localization::QuarnLocalization;

void MilestoneQuestUI::SetUp(int curPoint, int scale, const QuarnQuest::QuestReward& reward,
                             const std::vector<std::string>& receiveStates,
                             std::function<void()> callback) {
    Engine::SceneObject* root = rewardItemRoot.Get();
    if (root != nullptr) {
        for (Engine::SceneObject* child : root->Children()) {
            child->SetActive(false);
            child->Destroy();
        }
    }
    marks.clear();
    if (Engine::Text* title = mileStoneTitle.Get()) {
        title->SetText(QuarnLocalization::Get(milestoneQuestID + "_Title"));
    }
    if (Engine::Text* label = receiveBtnLabel.Get()) {
        label->SetText(QuarnLocalization::Get("ReceiveAll_Text"));
    }
    if (reward.goalList.size() != reward.rewardIDList.size() ||
        reward.goalList.size() != reward.rewardAmountList.size()) {
        Engine::Log::Error("reward data error");
        return;
    }
    callback_ = std::move(callback);
    maxGoal = std::max(1, scale);
    milestoneGoals = reward.goalList;
    for (std::size_t i = 0; i < reward.goalList.size() && root != nullptr && rewardItemTemplate;
         ++i) {
        auto [view, mark] = rewardItemTemplate(*root);
        if (view == nullptr) {
            continue;
        }
        view->Setup(Common::QuarnItem(reward.rewardIDList[i], Framework::Decimal(static_cast<int>(
                                                                  reward.rewardAmountList[i]))));
        if (auto* rect = view->GetSceneObject().GetComponent<Engine::RectTransform>()) {
            const float x = std::min(
                static_cast<float>(reward.goalList[i]) / static_cast<float>(maxGoal), 1.0f);
            rect->SetAnchors({x, 1.0f}, {x, 1.0f});
        }
        marks.emplace_back(mark);
    }
    UpdatePoint(curPoint, maxGoal);
    UpdateReceiveAllBtn(receiveStates);
}

void MilestoneQuestUI::UpdatePoint(int curPoint, int scale) {
    if (Engine::Slider* bar = progressBar.Get()) {
        bar->SetValue(static_cast<float>(curPoint) / static_cast<float>(std::max(1, scale)));
    }
    if (Engine::Text* points = mileStonePoint.Get()) {
        points->SetText(std::to_string(curPoint));
    }
}

void MilestoneQuestUI::UpdateReceiveAllBtn(const std::vector<std::string>& allRewardStates) {
    const bool any = std::find(allRewardStates.begin(), allRewardStates.end(),
                               QuarnQuest::QuestStateName::CanReceive) != allRewardStates.end();
    if (Engine::Button* button = receiveAllBtn.Get()) {
        button->SetInteractable(any);
    }
    for (std::size_t i = 0; i < allRewardStates.size() && i < marks.size(); ++i) {
        if (Engine::SceneObject* mark = marks[i].Get()) {
            mark->SetActive(allRewardStates[i] == QuarnQuest::QuestStateName::HasReceived);
        }
    }
}

void MilestoneQuestUI::OnClickReceive() {
    QuarnQuest::QuestManager::Instance()->TakeReward(milestoneQuestID, milestoneGoals);
    if (callback_) {
        callback_();
    }
}

}  // namespace Quarn::UI
