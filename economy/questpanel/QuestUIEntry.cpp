// QuestUIEntry: one normal quest's row of the quest panel.
#include "economy/questpanel/QuestUIEntry.h"

#include <fmt/format.h>

#include <algorithm>

#include "economy/QuestName.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/Decimal.h"
#include "framework/values/TextFormat.h"

namespace Quarn::UI {

// The text's key is the id plus a suffix, so Quest_A reads Quest_A_Title; the goal is passed as
// the first format argument.
std::string QuestUIEntry::GetQuestTitle(const std::string& id, int maxGoal) {
    return Framework::TextFormat::Format(Localization::QuarnLocalization::Get(id + "_Title"),
                                         {maxGoal});
}

std::string QuestUIEntry::GetProgressText(int curGoal, int maxGoal) {
    // Progress beyond the goal is capped for display: 7 of 5 reads 5/5.
    return fmt::format("{}/{}", std::min(curGoal, maxGoal), maxGoal);
}

std::string QuestUIEntry::GetRewardDesc(float rewardAmount) {
    // The N0 form asks for a whole number, so a fractional amount is shown without decimals.
    return Framework::TextFormat::Format("{0:N0}", {rewardAmount});
}

// A goal of 0 or less gives an empty bar instead of a division by zero. The result is not capped
// as the text is: 2 of 5 gives 0.4, 7 of 5 gives 1.4.
float QuestUIEntry::GetProgressFillAmount(int curGoal, int maxGoal) {
    return maxGoal > 0 ? static_cast<float>(curGoal) / static_cast<float>(maxGoal) : 0.0f;
}

void QuestUIEntry::Setup(const std::string& id, int curGoal, int maxGoal,
                         const std::string& /*rewardID*/, float rewardAmount,
                         const std::string& state,
                         std::function<void(const std::string&, int)> onClick,
                         std::function<void(const std::string&)> onClickGo) {
    // Kept for the button handlers, which pass this id and goal on when pressed. The reward's id
    // is not used by the row; only its amount is shown.
    questID = id;
    targetGoal = maxGoal;
    callback = std::move(onClick);
    goCallback = std::move(onClickGo);
    if (Engine::Text* text = questName.Get()) {
        text->SetText(GetQuestTitle(id, maxGoal));
    }
    if (Engine::Text* text = progressLabel.Get()) {
        text->SetText(GetProgressText(curGoal, maxGoal));
    }
    if (Engine::Slider* bar = progressBar.Get()) {
        bar->SetValue(GetProgressFillAmount(curGoal, maxGoal));
    }
    if (Engine::Text* text = rewardDesc.Get()) {
        text->SetText(GetRewardDesc(rewardAmount));
    }
    ChooseBtn(state);
}

// Each call sets all three buttons, so a row set up again shows none left over from its earlier
// state.
void QuestUIEntry::ChooseBtn(const std::string& state) {
    const auto show = [](const Engine::Ref<Engine::SceneObject>& button, bool shown) {
        if (Engine::SceneObject* object = button.Get()) {
            object->SetActive(shown);
        }
    };
    show(canReceiveBtn, state == QuarnQuest::QuestStateName::CanReceive);
    show(hasReceivedBtn, state == QuarnQuest::QuestStateName::HasReceived);
    show(notYetBtn, state != QuarnQuest::QuestStateName::CanReceive &&
                        state != QuarnQuest::QuestStateName::HasReceived);
}

void QuestUIEntry::OnClick() {
    // Without a handler the press does nothing; calling an empty std::function would throw.
    if (callback) {
        callback(questID, targetGoal);
    }
}

void QuestUIEntry::OnClickGo() {
    if (goCallback) {
        goCallback(questID);
    }
}

}  // namespace Quarn::UI
