// UIDevilItem: one side of a devil's deal.
#include "run_ui/npc/UIDevilItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/items/UIItem.h"
#include "run_ui/ScrollTexts.h"
#include "scrolls/ScrollData.h"

namespace Quarn::UI {

namespace {

// Fills one side of a deal from a scroll or from plain name, picture and texts, and one component
// may change between the two. Each setup switches on the picture it uses and hides the other one
// when both exist. Amount and description go through one helper that hides an empty label, and
// missing widgets are skipped.
void ShowText(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
        label->GetSceneObject().SetActive(!text.empty());
    }
}

}  // namespace

void UIDevilItem::SetupAsScroll(const Game::ScrollData& scroll) {
    if (m_uiItem) {
        m_uiItem->GetSceneObject().SetActive(true);
        if (m_itemIcon) {
            m_itemIcon->GetSceneObject().SetActive(false);
        }
        m_uiItem->Setup(scroll, true);
    } else if (m_itemIcon) {
        m_itemIcon->GetSceneObject().SetActive(true);
        m_itemIcon->SetSprite(scroll.Icon);
    }
    if (m_LostItemName) {
        m_LostItemName->SetText(ScrollDisplayName(scroll));
    }
    // A scroll has no amount: the empty text clears and hides a label that an earlier Setup may
    // have filled.
    ShowText(m_LostItemAmount, {});
    ShowText(m_LostItemDesc, ScrollLevelDescription(scroll));
}

void UIDevilItem::Setup(const std::string& itemName, const std::string& img,
                        const std::string& amount, const std::string& desc) {
    if (m_itemIcon) {
        m_itemIcon->GetSceneObject().SetActive(true);
        m_itemIcon->SetSprite(img);
    }
    if (m_uiItem) {
        m_uiItem->GetSceneObject().SetActive(false);
    }
    if (m_LostItemName) {
        m_LostItemName->SetText(itemName);
    }
    ShowText(m_LostItemAmount, amount);
    ShowText(m_LostItemDesc, desc);
}

}  // namespace Quarn::UI
