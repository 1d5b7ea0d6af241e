// UIScrollItem: one scroll of the scroll book's list.
#include "lobby/scrollbook/UIScrollItem.h"

#include "framework/items/UIItem.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "lobby/reddot/RedDotKeys.h"
#include "lobby/reddot/RedDotUI.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/core/ScrollBookPresetEvents.h"
#include "scrolls/core/ScrollBookPresetRules.h"

namespace Quarn::Lobby {

namespace {

void Bind(RedDot::RedDotUI* badge, const std::string& key) {
    if (badge == nullptr || (badge->IsRegistered() && badge->Key() == key)) {
        return;
    }
    // The old key is released before the new one is set up, so an item reused for another scroll
    // does not stay bound to the previous scroll's badge.
    badge->Unregister();
    badge->Setup(key, badge->redDotIndicator.Get());
}

}  // namespace

// Can be called again to show another scroll. Only the address of the scroll is kept, so the data
// must outlive this item. Level 0 counts as not owned, level 1 and up as owned.
void UIScrollItem::Setup(const Game::ScrollData& scroll, int scrollLevel) {
    scrollData = &scroll;
    isOwned = scrollLevel > 0;
    Bind(m_RedDot_Upgradable.Get(), RedDot::RedDotKeys::ScrollBook::Scroll(scroll.Name));
    Bind(m_RedDot_CoinNotEnough.Get(), RedDot::RedDotKeys::ScrollBook::ScrollNoGold(scroll.Name));
    if (m_uiItem) {
        m_uiItem->Setup(scroll, scrollLevel);
    }
}

// The preset is looked up at each tap, so the choice follows the latest equipment. Equipped wins
// over owned, and without a save only isOwned decides.
void UIScrollItem::OnClick() {
    if (scrollData == nullptr) {
        return;
    }
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save != nullptr &&
        Game::ScrollBook::Holds(Game::ScrollBook::SelectedPreset(*save), scrollData->Name)) {
        ShowOnly(m_clickEquipped.Get());
    } else {
        ShowOnly(isOwned ? m_clickOwned.Get() : m_clickNotOwned.Get());
    }
    popup_.MarkOpened();
}

void UIScrollItem::OnClickInfo() {
    if (scrollData != nullptr) {
        Bus::Send<Bus::ScrollBook_ClickInfoByScroll>(scrollData);
    }
}

void UIScrollItem::OnClickUse() {
    if (scrollData != nullptr) {
        Bus::Send<Bus::ScrollBook_ClickUse>(scrollData);
    }
}

void UIScrollItem::OnClickRemove() {
    if (scrollData != nullptr) {
        Bus::Send<Bus::ScrollBook_ClickRemove>(scrollData);
    }
}

// Derived from which object is active, not from a stored flag, so it agrees with whatever ShowOnly
// did last.
Engine::SceneObject* UIScrollItem::OpenPopup() const {
    for (Engine::SceneObject* each :
         {m_clickOwned.Get(), m_clickNotOwned.Get(), m_clickEquipped.Get()}) {
        if (each != nullptr && each->ActiveSelf()) {
            return each;
        }
    }
    return nullptr;
}

void UIScrollItem::ShowOnly(Engine::SceneObject* popup) {
    for (Engine::SceneObject* each :
         {m_clickOwned.Get(), m_clickNotOwned.Get(), m_clickEquipped.Get()}) {
        if (each != nullptr) {
            // A null popup matches none of them, which is how OnUpdate closes all three.
            each->SetActive(each == popup && popup != nullptr);
        }
    }
}

void UIScrollItem::OnUpdate() {
    if (popup_.ShouldClose(GetWorld())) {
        ShowOnly(nullptr);
        popup_.Closed();
    }
}

// Second half of the pop-up's frame: OnUpdate asks whether to close, and this call follows once
// the updates are done.
void UIScrollItem::OnLateUpdate() {
    popup_.AfterFrame();
}

}  // namespace Quarn::Lobby
