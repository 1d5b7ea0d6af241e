// UIBlackMarket: the black-market panel with its pages (the market, the scroll store).
#include "lobby/shop/UIBlackMarket.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/widgets/Toggle.h"

namespace Quarn::Lobby {

// Ties page visibility to the toggles, which are the only record of the current page. A player's
// toggle change and a call to SetPage both end in ShowPages, which reads every toggle that has a
// page.
void UIBlackMarket::OnToggle(bool /*isOn*/) {
    ShowPages();
}

void UIBlackMarket::SetPage(int pageIdx) {
    if (pageIdx < 0 || pageIdx >= static_cast<int>(m_toggles.size())) {
        Engine::Log::Error("UIBlackMarket: no page {}", pageIdx);
        return;
    }
    for (std::size_t i = 0; i < m_toggles.size(); ++i) {
        if (Engine::Toggle* toggle = m_toggles[i].Get()) {
            // Set without notifying, so OnToggle does not run while the toggles are half updated;
            // ShowPages runs once afterwards.
            toggle->SetIsOnWithoutNotify(static_cast<int>(i) == pageIdx);
        }
    }
    ShowPages();
}

void UIBlackMarket::ShowPages() {
    for (std::size_t i = 0; i < m_toggles.size() && i < m_pages.size(); ++i) {
        const Engine::Toggle* toggle = m_toggles[i].Get();
        if (Engine::SceneObject* page = m_pages[i].Get()) {
            page->SetActive(toggle != nullptr && toggle->IsOn());
        }
    }
}

}  // namespace Quarn::Lobby
