// EnhanceGoldItem: one ability tile of the gold enhancement page.
#include "economy/enhance/EnhanceGoldItem.h"

#include <fmt/format.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Lobby {

// Presents one ability's level as a locked or an unlocked tile and keeps the action its button
// runs. Setup must come first: it stores the level, maximum and action and writes the texts, which
// ItemName, LV, MaxLV and OnIconClicked then read back. Calling it again replaces them all. A
// reference that resolves to nothing is skipped.
void EnhanceGoldItem::Setup(const std::string& itemName, int lv, int maxLv,
                            std::function<void()> onClicked) {
    m_level = lv;
    m_maxLv = maxLv;
    m_onClicked = std::move(onClicked);
    const bool unlocked = lv > 0;
    if (Engine::SceneObject* face = m_unlocked.Get()) {
        face->SetActive(unlocked);
    }
    if (Engine::SceneObject* face = m_locked.Get()) {
        face->SetActive(!unlocked);
    }
    if (Engine::Text* level = m_lv.Get()) {
        level->GetSceneObject().SetActive(unlocked);
        // Below the maximum the number shows, at or above it MAX: 4 of 5 gives "LV. 4", 5 of 5
        // gives "MAX".
        level->SetText(lv < maxLv ? fmt::format("LV. {}", lv) : std::string("MAX"));
    }
    if (Engine::Text* name = m_itemName.Get()) {
        name->SetText(unlocked ? itemName
                               : Localization::QuarnLocalization::Get("Lobby_Common_NotUnlockYet"));
    }
}

void EnhanceGoldItem::OnIconClicked() {
    // An empty action is allowed and makes the press do nothing; the result panel's tile is set up
    // that way.
    if (m_onClicked) {
        m_onClicked();
    }
}

void EnhanceGoldItem::CopySprite(const EnhanceGoldItem& item) {
    if (m_icon.Get() != nullptr && item.m_icon.Get() != nullptr) {
        m_icon->SetSprite(item.m_icon->SpriteKey());
    }
    if (m_bg.Get() != nullptr && item.m_bg.Get() != nullptr) {
        m_bg->SetSprite(item.m_bg->SpriteKey());
    }
}

std::string EnhanceGoldItem::ItemName() const {
    const Engine::Text* name = m_itemName.Get();
    // This is the text on display, so a locked tile answers with the not-unlocked text, not its
    // ability's name.
    return name != nullptr ? name->GetText() : std::string();
}

}  // namespace Quarn::Lobby
