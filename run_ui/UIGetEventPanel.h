// UIGetEventPanel: shows the scrolls just won as cards; they are granted when it closes.
#pragma once

#include <optional>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "framework/events/BusEvents.h"
#include "run_ui/UIInGamePanel.h"
#include "scrolls/ScrollEvents.h"

namespace Engine {
class Button;
}

namespace Quarn::UI {

class SelectScrollItem;

/// The scroll reward panel: one card per scroll, without a select button. Opened for a reward
/// ("GetAndShowScroll") the scrolls are granted through "GetScroll" after the confirm button
/// has closed it, once per opening; opened as a preview ("PreviewScroll") it only shows them.
class UIGetEventPanel : public UIInGamePanel {
public:
    Engine::Ref<Engine::SceneObject> buffItemRoot;
    /// Makes one card (an object carrying a SelectScrollItem).
    std::optional<Engine::ObjectTemplate> buffItemTemplate;
    Engine::Ref<Engine::Button> confirmBtn;
    bool m_isPreview = false;
    Bus::ScrollList currentScrolls;

    using UIPanel::OpenPanel;
    /// Takes the scrolls (null entries dropped) and opens the panel.
    void OpenPanel(const Bus::ScrollList& buffs, bool isPreview);
    /// The confirm button's action: hides the cards and closes.
    void CloseSelectPanel();
    /// The cards in child order.
    std::vector<SelectScrollItem*> Cards() const;

protected:
    void OnOpenPanel() override;
    void AfterClosePanel() override;

private:
    void RefreshUI();
    // Set at each reward opening, cleared by its grant: one grant per opening.
    bool grantDue_ = false;
};

}  // namespace Quarn::UI
