/*
 * Fills a level notice from its caller's numbers, closes it on the play button and announces the
 * close through the event dispatcher. Opening writes the texts first and then rebuilds the reward
 * views from nothing, so the same panel can be opened again with other values. A widget reference
 * may be empty; the part it would show is then skipped.
 */
#include "economy/questpanel/LevelUpPanel.h"

#include <string>

#include "framework/events/Dispatcher.h"
#include "framework/items/UIItem.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/TextFormat.h"
#include "framework/widgets/TransformExtensions.h"

namespace Quarn::UI {

void LevelUpPanel::OnStart() {
    if (Engine::Button* button = playButton.Get()) {
        button->onClick.Add(this, &LevelUpPanel::OnPlayButtonClicked);
    }
}

void LevelUpPanel::OpenPanel(int toLevel, int maxEnergy,
                             const std::optional<std::vector<Common::QuarnItem>>& rewards) {
    UIPanel::OpenPanel();
    using Localization::QuarnLocalization;
    if (Engine::Text* text = titleText.Get()) {
        text->SetText(QuarnLocalization::Get("LevelUp_Title"));
    }
    if (Engine::Text* text = levelText.Get()) {
        text->SetText(QuarnLocalization::Get("LevelUp_Level"));
    }
    if (Engine::Text* text = levelNum.Get()) {
        text->SetText(std::to_string(toLevel));
    }
    if (Engine::Text* text = maxEnergyText.Get()) {
        text->SetText(Framework::TextFormat::Format(QuarnLocalization::Get("LevelUp_MaxEnergy"),
                                                    {std::to_string(maxEnergy)}));
    }
    // Comes before the early return, so that opening without rewards still removes the views of
    // the previous opening.
    ClearRewards();
    Engine::SceneObject* container = rewardsContainer.Get();
    // No reward list, no container or no template each leave the texts in place and the reward
    // area empty.
    if (!rewards || container == nullptr || !rewardTemplate) {
        return;
    }
    for (const Common::QuarnItem& reward : *rewards) {
        rewardTemplate(*container).Setup(reward);
    }
}

void LevelUpPanel::ClearRewards() {
    if (Engine::SceneObject* container = rewardsContainer.Get()) {
        Extensions::TransformExtensions::DestroyAllChildren(container->GetTransform());
    }
}

void LevelUpPanel::OnPlayButtonClicked() {
    ClosePanel();
}

void LevelUpPanel::AfterClosePanel() {
    UIPanel::AfterClosePanel();
    // Nothing declares the event: no part of the game listens to it yet.
    Event::Dispatcher::Instance()->Dispatch("OnLevelUpPanelClose");
}

}  // namespace Quarn::UI
