#include "scrolls/UIScrollPreview.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/config/ScrollItemData.h"
#include "scrolls/ScrollData.h"

namespace Quarn::Game {

void UIScrollPreview::OpenPanel(const ScrollData& scrollData) {
    m_scrollData = &scrollData;
    openHookPending_ = true;
    viewOnlyAfterHook_ = false;
    UI::UIPanel::OpenPanel().Detach();
}

void UIScrollPreview::SetViewOnly() {
    SetButtonsVisible(false);
    // A first opening runs its hook a frame later; it would show the buttons again.
    viewOnlyAfterHook_ = openHookPending_;
}

void UIScrollPreview::OnOpenPanel() {
    openHookPending_ = false;
    SetButtonsVisible(true);
    Refresh();
    if (viewOnlyAfterHook_) {
        viewOnlyAfterHook_ = false;
        SetButtonsVisible(false);
    }
}

void UIScrollPreview::SetButtonsVisible(bool visible) {
    for (Engine::Button* button :
         {m_equipBtn.Get(), m_upgradeBtn.Get(), m_previousBtn.Get(), m_nextBtn.Get()}) {
        if (button != nullptr) {
            button->GetSceneObject().SetActive(visible);
        }
    }
}

void UIScrollPreview::Refresh() {
    if (m_scrollData == nullptr) {
        return;
    }
    Item::ScrollItemData view;
    view.Bind(m_scrollData);
    if (m_scrollIcon) {
        m_scrollIcon->SetSprite(view.GetIcon());
    }
    if (m_scrollName) {
        m_scrollName->SetText(view.GetLocalizationName(true));
    }
    if (m_scrollDesc) {
        m_scrollDesc->SetText(view.GetDescription());
    }
}

}  // namespace Quarn::Game
