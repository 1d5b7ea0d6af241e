// UIScrollPreview: the detail panel of one scroll (icon, name, description, book buttons).
#pragma once

#include "engine/core/Ref.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Quarn::Game {

struct ScrollData;

/// Shows a catalogue scroll: its icon, its localized (coloured) name and its description, with
/// the scroll book's equip, upgrade, previous and next buttons. The panel is shared: the scroll
/// book opens it with all buttons, item views elsewhere open it view-only (SetViewOnly after
/// OpenPanel), which hides the four buttons until the next ordinary opening.
///
/// The scroll shown is held by address; catalogue entries live as long as the catalogue.
class UIScrollPreview : public UI::UIPanel {
public:
    // --- set by the panel's template -------------------------------------------------------
    Engine::Ref<Engine::Image> m_scrollIcon;
    Engine::Ref<Engine::Text> m_scrollName;
    Engine::Ref<Engine::Text> m_scrollDesc;
    Engine::Ref<Engine::Button> m_equipBtn;
    Engine::Ref<Engine::Button> m_upgradeBtn;
    Engine::Ref<Engine::Button> m_previousBtn;
    Engine::Ref<Engine::Button> m_nextBtn;

    using UI::UIPanel::OpenPanel;
    /// Stores the scroll and starts opening the panel without waiting for it.
    void OpenPanel(const ScrollData& scrollData);
    /// Hides the equip, upgrade, previous and next buttons (also when the opening's hook,
    /// which shows them, has not run yet).
    void SetViewOnly();
    /// The scroll shown (null before the first opening).
    const ScrollData* Shown() const { return m_scrollData; }

protected:
    void OnOpenPanel() override;

private:
    void SetButtonsVisible(bool visible);
    void Refresh();

    const ScrollData* m_scrollData = nullptr;
    bool openHookPending_ = false;
    bool viewOnlyAfterHook_ = false;
};

}  // namespace Quarn::Game
