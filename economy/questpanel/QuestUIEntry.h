// QuestUIEntry: one normal quest's row of the quest panel.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Slider.h"

namespace Quarn::UI {

/// Shows a quest's title, progress and reward, and exactly one of its three buttons: claim
/// ("CanReceive"), claimed ("HasReceived") or go (anything else).
class QuestUIEntry : public Engine::Component {
public:
    Engine::Ref<Engine::Text> questName;
    Engine::Ref<Engine::Slider> progressBar;
    Engine::Ref<Engine::Text> progressLabel;
    Engine::Ref<Engine::SceneObject> canReceiveBtn;
    Engine::Ref<Engine::SceneObject> hasReceivedBtn;
    Engine::Ref<Engine::SceneObject> notYetBtn;
    Engine::Ref<Engine::Text> rewardDesc;

    std::string questID;
    int targetGoal = 0;
    std::function<void(const std::string&, int)> callback;
    std::function<void(const std::string&)> goCallback;

    void Setup(const std::string& id, int curGoal, int maxGoal, const std::string& rewardID,
               float rewardAmount, const std::string& state,
               std::function<void(const std::string&, int)> onClick,
               std::function<void(const std::string&)> onClickGo);
    void ChooseBtn(const std::string& state);
    void OnClick();
    void OnClickGo();

    static std::string GetQuestTitle(const std::string& id, int maxGoal);
    static std::string GetProgressText(int curGoal, int maxGoal);
    static std::string GetRewardDesc(float rewardAmount);
    static float GetProgressFillAmount(int curGoal, int maxGoal);
};

}  // namespace Quarn::UI
