// UIBlackSmithPanel: the blacksmith's trade: take one of the offered weapon scrolls.
#include "run_ui/UIBlackSmithPanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/vocab/ScrollType.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/npc/NpcPanelSupport.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::UI {

void UIBlackSmithPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    limitRefreshTimes = 1;
    RefreshUI();
}

void UIBlackSmithPanel::RefreshUI() {
    UpdateScrollItem(currentEvents);
    if (!ADRefreshBtn) {
        return;
    }
    // A trial draw: the advertisement is offered only for a re-draw that can find something.
    const bool canRedraw = limitRefreshTimes > 0 && !currentEvents.empty() &&
                           !Draw(static_cast<int>(currentEvents.size())).empty();
    ADRefreshBtn->GetSceneObject().SetActive(canRedraw);
    if (canRedraw) {
        SetAdButton(*ADRefreshBtn, WhileAlive(*this, &UIBlackSmithPanel::OnClickADRefresh),
                    "AD_Refresh");
    }
}

void UIBlackSmithPanel::UpdateScrollItem(const Bus::ScrollList& buffs) {
    currChooseIdx = -1;
    if (ADRefreshBtn) {
        ADRefreshBtn->GetSceneObject().SetActive(false);
    }
    currentEvents = buffs;
    std::erase(currentEvents, nullptr);
    for (SelectScrollItem* card : Cards()) {
        card->GetSceneObject().SetActive(false);
    }
    EnsureCards(currentEvents.size());
    const std::vector<SelectScrollItem*> cards = Cards();
    for (size_t i = 0; i < currentEvents.size() && i < cards.size(); ++i) {
        cards[i]->Setup(*currentEvents[i]);
        cards[i]->GetSceneObject().SetActive(true);
    }
    UpdateSelectItem();
    UpdateConfirmBtn();
    UpdateBtns();
}

void UIBlackSmithPanel::UpdateBtns() {
    const bool empty = currentEvents.empty();
    if (backBtn) {
        backBtn->SetActive(empty);
    }
    if (confirmBtn) {
        confirmBtn->GetSceneObject().SetActive(!empty);
    }
}

Bus::ScrollList UIBlackSmithPanel::Draw(int amount) {
    Bus::ScrollList draw;
    const Bus::ScrollTypeList weapons{Game::ScrollType::Weapon};
    if (drawOffers) {
        draw = drawOffers(amount, weapons);
    } else if (Game::ScrollManager* scrolls = Game::ScrollManager::Instance()) {
        draw = scrolls->GetScrolls(amount, weapons);
    }
    std::erase(draw, nullptr);
    return draw;
}

void UIBlackSmithPanel::OnClickADRefresh() {
    if (limitRefreshTimes <= 0) {
        return;
    }
    if (RefreshBlackSmithScroll()) {
        --limitRefreshTimes;
    }
    RefreshUI();
}

bool UIBlackSmithPanel::RefreshBlackSmithScroll() {
    Bus::ScrollList draw = Draw(static_cast<int>(currentEvents.size()));
    if (draw.empty()) {
        Engine::Log::Warning(
            "UIBlackSmithPanel: the re-draw found no weapon scroll; the offer stays");
        return false;
    }
    SetupParam(draw, {Game::ScrollType::Weapon}, 1, 1);
    return true;
}

}  // namespace Quarn::UI
