// What a test player does about the run's panels that hold the time: it takes the first card of
// an offer and walks on from a character's panel without a deal.
#pragma once

#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/widgets/Button.h"
#include "run/GameManager.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/UIAngelPanel.h"
#include "run_ui/UIBlackSmithPanel.h"
#include "run_ui/UIGetEventPanel.h"
#include "run_ui/UIGetItemPanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/UINPCDevilPanel.h"
#include "run_ui/UISelectEventPanel.h"

namespace Quarn::Testing {

/// The run waits while an offer is open; a player takes the first card and confirms.
inline void AnswerOpenOffers(Game::GameManager& run) {
    auto* panels = static_cast<UI::UIManager*>(run.m_UIManager.Get());
    if (panels == nullptr) {
        return;
    }
    UI::UISelectEventPanel* open[] = {panels->m_uiSelectWeaponPanel.Get(),
                                      panels->m_uiSelectEventPanel.Get()};
    for (UI::UISelectEventPanel* panel : open) {
        if (panel != nullptr && panel->IsOpen() && !panel->Cards().empty()) {
            panel->Cards().front()->selectBtn->Click();
            panel->confirmBtn->Click();
        }
    }
}

/// A character's panel also holds the run; the player walks on without a deal.
template <class Panel>
void LeaveOpenPanels(Engine::Scene& scene) {
    std::vector<Panel*> panels;
    scene.CollectActive(panels);
    for (Panel* panel : panels) {
        if (panel->IsOpen()) {
            panel->ClosePanel();
        }
    }
}

/// Answers the offers and leaves the panels that would hold the run's time.
inline void KeepTheRunGoing(Game::GameManager& run) {
    AnswerOpenOffers(run);
    Engine::Scene& scene = run.GetSceneObject().GetScene();
    LeaveOpenPanels<UI::UIGetEventPanel>(scene);
    LeaveOpenPanels<UI::UIGetItemPanel>(scene);
    LeaveOpenPanels<UI::UIAngelPanel>(scene);
    LeaveOpenPanels<UI::UINPCDevilPanel>(scene);
    LeaveOpenPanels<UI::UIMerchantPanel>(scene);
    LeaveOpenPanels<UI::UIBlackSmithPanel>(scene);
}

}  // namespace Quarn::Testing
