// UIBlackMarket: the black-market panel with its pages (the market, the scroll store).
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class SceneObject;
class Toggle;
}  // namespace Engine

namespace Quarn::Lobby {

/// Opened by the lobby hub on page 0 ("OpenBlackMarket") or 1 ("OpenScrollStore"). Each page
/// toggle shows its page while it is on.
class UIBlackMarket : public UI::UIPanel {
public:
    std::vector<Engine::Ref<Engine::Toggle>> m_toggles;
    /// The page each toggle shows, in the same order.
    std::vector<Engine::Ref<Engine::SceneObject>> m_pages;

    /// Bound to every toggle's change.
    void OnToggle(bool isOn);
    /// Turns on toggle pageIdx (and so shows its page).
    void SetPage(int pageIdx);
    /// Shows the page of every toggle that is on and hides the others.
    void ShowPages();
};

}  // namespace Quarn::Lobby
