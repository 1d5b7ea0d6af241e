// MilestoneRewardUIItem: one milestone reward placed on a quest track's bar.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Quarn::Common {
class UIItem;
}

namespace Quarn::UI {

/// Shows the reward of one goal of a track, the goal under it, and the claimed markers once
/// the goal's reward was taken. A press asks its track to claim (the track claims everything
/// claimable on it).
class MilestoneRewardUIItem : public Engine::Component {
public:
    Engine::Ref<Common::UIItem> rewardItem;
    /// The two claimed markers (a dimming cover and a tick).
    Engine::Ref<Engine::SceneObject> mask;
    Engine::Ref<Engine::SceneObject> mark;
    Engine::Ref<Engine::Text> milestoneLabel;

    std::string questID;
    int targetGoal = 0;
    std::function<void(const std::string&, int)> callback;

    /// Keeps the goal and the action, labels the goal, shows the claimed state and the reward
    /// (its amount truncated to a whole number).
    void Setup(const std::string& id, int goal, const std::string& rewardID, float rewardAmount,
               const std::string& isReceived, std::function<void(const std::string&, int)> onClick);
    /// Shows the claimed markers only for "HasReceived".
    void SetStateUI(const std::string& receiveState);
    void UpdateStateUI(const std::string& receiveState) { SetStateUI(receiveState); }
    void SetUIItem(const std::string& id, int amount);
    /// Bound to the reward's button: runs the kept action when there is one.
    void OnClick();
};

}  // namespace Quarn::UI
