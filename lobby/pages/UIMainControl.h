// UIMainControl: the lobby's pages and the bar that switches them.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"

namespace Quarn::Lobby {

class LobbyDownBarBtn;

/// Shows one page at a time. The current page is remembered for the app run (not saved), so
/// the lobby reopens on the page the player left; it starts at the battle page.
class UIMainControl : public Engine::Component {
public:
    static constexpr int kStorePage = 0;
    static constexpr int kBattlePage = 2;
    static constexpr int kEnhancePage = 3;
    static constexpr int kChallengePage = 4;

    std::vector<Engine::Ref<Engine::SceneObject>> m_uiPages;
    std::vector<Engine::Ref<Engine::SceneObject>> m_battlePageExtra;
    std::vector<Engine::Ref<LobbyDownBarBtn>> m_downBarBtns;

    static int CurrentIdx() { return m_CurrentIdx; }
    /// Back to the battle page, as at app start (tests).
    static void ResetCurrentIdx() { m_CurrentIdx = kBattlePage; }

    void UpdateSelectedPage(int idx);
    void UpdateSelectedPage();
    void GoStore(Event::EventArgs& args);
    void GoTalent(Event::EventArgs& args);
    void GoChallenge(Event::EventArgs& args);

    void OnStart() override;
    void OnDestroy() override;

private:
    static inline int m_CurrentIdx = kBattlePage;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
