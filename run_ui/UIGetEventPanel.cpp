// UIGetEventPanel: shows the scrolls just won as cards; they are granted when it closes.
#include "run_ui/UIGetEventPanel.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/widgets/Button.h"
#include "run_ui/SelectScrollItem.h"
#include "scrolls/ScrollData.h"

namespace Quarn::UI {

// Carries a set of scrolls from opening to grant. OpenPanel filters them into currentScrolls
// before the base opens the panel, so OnOpenPanel finds them ready when RefreshUI lays them out on
// cards. AfterClosePanel then sends the same list on the bus, so currentScrolls has to stay
// untouched while the panel is open. A preview takes the same path but leaves grantDue_ false,
// which ends it without a send.
void UIGetEventPanel::OpenPanel(const Bus::ScrollList& buffs, bool isPreview) {
    currentScrolls.clear();
    std::copy_if(buffs.begin(), buffs.end(), std::back_inserter(currentScrolls),
                 [](const Game::ScrollData* scroll) { return scroll != nullptr; });
    m_isPreview = isPreview;
    grantDue_ = !isPreview;
    UIPanel::OpenPanel();
}

std::vector<SelectScrollItem*> UIGetEventPanel::Cards() const {
    std::vector<SelectScrollItem*> cards;
    if (!buffItemRoot) {
        return cards;
    }
    for (size_t i = 0; i < buffItemRoot->ChildCount(); ++i) {
        if (auto* card = buffItemRoot->GetChild(i)->GetComponent<SelectScrollItem>()) {
            cards.push_back(card);
        }
    }
    return cards;
}

void UIGetEventPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    RefreshUI();
}

void UIGetEventPanel::RefreshUI() {
    std::vector<SelectScrollItem*> cards = Cards();
    // Cards from earlier openings are reused and only the shortfall is made. With 3 cards and 5
    // scrolls, 2 are added; with 2 scrolls, the loop below hides the third card.
    while (cards.size() < currentScrolls.size() && buffItemRoot && buffItemTemplate) {
        Engine::SceneObject* object = buffItemTemplate->Instantiate(GetWorld(), buffItemRoot.Get());
        auto* card = object != nullptr ? object->GetComponent<SelectScrollItem>() : nullptr;
        if (card == nullptr) {
            Engine::Log::Error("UIGetEventPanel: the card template makes no card");
            break;
        }
        cards.push_back(card);
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        const bool used = i < currentScrolls.size();
        if (used) {
            cards[i]->Setup(*currentScrolls[i]);
            cards[i]->SetBtnShow(false);
        }
        cards[i]->GetSceneObject().SetActive(used);
    }
    if (confirmBtn) {
        confirmBtn->GetSceneObject().SetActive(true);
    }
}

void UIGetEventPanel::CloseSelectPanel() {
    if (buffItemRoot) {
        for (size_t i = 0; i < buffItemRoot->ChildCount(); ++i) {
            buffItemRoot->GetChild(i)->SetActive(false);
        }
    }
    ClosePanel();
}

void UIGetEventPanel::AfterClosePanel() {
    // The base takes the panel off the open list first, so the run may already be resumed when the
    // scrolls are sent.
    UIInGamePanel::AfterClosePanel();
    if (!grantDue_) {
        return;
    }
    // Cleared before the send, so if a handler opens this panel again, the flag set by that
    // opening survives.
    grantDue_ = false;
    if (!currentScrolls.empty()) {
        Bus::Send<Bus::GetScroll>(currentScrolls);
    }
}

}  // namespace Quarn::UI
