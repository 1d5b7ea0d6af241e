// MilestoneRewardUIItem: one milestone reward placed on a quest track's bar.
#include "economy/questpanel/MilestoneRewardUIItem.h"

#include <utility>

#include "economy/QuestName.h"
#include "framework/items/UIItem.h"
#include "framework/save/QuarnItem.h"

namespace Quarn::UI {

void MilestoneRewardUIItem::Setup(const std::string& id, int goal, const std::string& rewardID,
                                  float rewardAmount, const std::string& isReceived,
                                  std::function<void(const std::string&, int)> onClick) {
    questID = id;
    targetGoal = goal;
    // The id, goal and action are kept for OnClick, which hands the first two back to the action;
    // a press before Setup finds no action and does nothing.
    callback = std::move(onClick);
    if (Engine::Text* label = milestoneLabel.Get()) {
        label->SetText(std::to_string(goal));
    }
    SetStateUI(isReceived);
    SetUIItem(rewardID, static_cast<int>(rewardAmount));
}

// Runs from Setup and again whenever the track refreshes its states, so it sets the markers both
// ways: a state other than the claimed one hides markers shown earlier.
void MilestoneRewardUIItem::SetStateUI(const std::string& receiveState) {
    const bool received = receiveState == QuarnQuest::QuestStateName::HasReceived;
    for (const Engine::Ref<Engine::SceneObject>& marker : {mask, mark}) {
        if (Engine::SceneObject* object = marker.Get()) {
            object->SetActive(received);
        }
    }
}

void MilestoneRewardUIItem::SetUIItem(const std::string& id, int amount) {
    if (Common::UIItem* view = rewardItem.Get()) {
        // The whole amount becomes a Decimal here, the number type the item is built with.
        view->Setup(Common::QuarnItem(id, Framework::Decimal(amount)));
    }
}

void MilestoneRewardUIItem::OnClick() {
    if (callback) {
        callback(questID, targetGoal);
    }
}

}  // namespace Quarn::UI
