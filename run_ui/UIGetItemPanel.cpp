// UIGetItemPanel: shows one item its sender has already granted.
#include "run_ui/UIGetItemPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/widgets/Button.h"
#include "framework/items/UIItem.h"

namespace Quarn::UI {

void UIGetItemPanel::OpenPanel(const Common::QuarnItem& item) {
    m_itemData = item;
    UIPanel::OpenPanel();
}

void UIGetItemPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    if (m_uiItem && m_itemData) {
        m_uiItem->Setup(*m_itemData);
    }
    if (confirmBtn) {
        confirmBtn->GetSceneObject().SetActive(true);
    }
}

}  // namespace Quarn::UI
