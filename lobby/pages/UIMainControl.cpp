// UIMainControl: the lobby's pages and the bar that switches them.
#include "lobby/pages/UIMainControl.h"

#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "lobby/pages/LobbyDownBarBtn.h"

namespace Quarn::Lobby {

// Switches the lobby's pages on bar clicks and on bus events. Both routes end in
// UpdateSelectedPage, which stores the index and then brings pages, battle page extras and bar
// buttons in line with it. At start the buttons get their callback and the initial index is
// applied, before the bus events are subscribed. The callbacks hold a Ref, so a click after this
// object is gone does nothing.
void UIMainControl::OnStart() {
    for (const auto& ref : m_downBarBtns) {
        if (LobbyDownBarBtn* button = ref.Get()) {
            Engine::Ref<UIMainControl> self = this;
            button->Init([self](int idx) {
                if (UIMainControl* live = self.Get()) {
                    live->UpdateSelectedPage(idx);
                }
            });
        }
    }
    UpdateSelectedPage(m_CurrentIdx);
    subscriptions_.Add(Bus::Subscribe<Bus::GoChallenge>(this, &UIMainControl::GoChallenge));
    subscriptions_.Add(Bus::Subscribe<Bus::GoStore>(this, &UIMainControl::GoStore));
    subscriptions_.Add(Bus::Subscribe<Bus::GoPet>(this, &UIMainControl::GoTalent));
    subscriptions_.Add(Bus::Subscribe<Bus::GoTalent>(this, &UIMainControl::GoTalent));
}

void UIMainControl::OnDestroy() {
    subscriptions_.Clear();
}

void UIMainControl::UpdateSelectedPage(int idx) {
    m_CurrentIdx = idx;
    UpdateSelectedPage();
}

void UIMainControl::UpdateSelectedPage() {
    for (std::size_t i = 0; i < m_uiPages.size(); ++i) {
        if (Engine::SceneObject* page = m_uiPages[i].Get()) {
            // Every page is set each time, so the previous one needs no tracking. An index that
            // matches no page hides them all.
            page->SetActive(static_cast<int>(i) == m_CurrentIdx);
        }
        // The extras are handled along with the battle page's own slot, so they are touched only
        // when the page list reaches that far.
        if (i == static_cast<std::size_t>(kBattlePage)) {
            for (const auto& extra : m_battlePageExtra) {
                if (Engine::SceneObject* object = extra.Get()) {
                    object->SetActive(m_CurrentIdx == kBattlePage);
                }
            }
        }
    }
    for (const auto& ref : m_downBarBtns) {
        if (LobbyDownBarBtn* button = ref.Get()) {
            // Each button gets the selected index and compares it with its own; those whose state
            // is unchanged start no animation.
            button->UpdateSelect(m_CurrentIdx);
        }
    }
}

void UIMainControl::GoStore(Event::EventArgs&) {
    UpdateSelectedPage(kStorePage);
}

void UIMainControl::GoTalent(Event::EventArgs&) {
    UpdateSelectedPage(kEnhancePage);
}

void UIMainControl::GoChallenge(Event::EventArgs&) {
    UpdateSelectedPage(kChallengePage);
}

}  // namespace Quarn::Lobby
