// UIScrollSlot: one slot of the scroll book's slot bar.
#include "lobby/scrollbook/UIScrollSlot.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/clock/TimeManager.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/reddot/RedDotKeys.h"
#include "lobby/reddot/RedDotUI.h"
#include "scrolls/ScrollData.h"
#include "scrolls/core/ScrollBookPresetEvents.h"

namespace Quarn::Lobby {

namespace {

void SetShown(Engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// Kinds 0 to 4 serve as indexes into the sprite lists; the lower bound keeps a negative value from
// turning into a huge index when cast.
bool IsKind(Game::ScrollType type) {
    const int kind = static_cast<int>(type);
    return kind >= 0 && kind <= 4;
}

/// Binds badge to key unless it is bound to it already.
void Bind(RedDot::RedDotUI* badge, const std::string& key) {
    // Slots are redrawn often, and keeping a badge that already has the right key avoids a
    // needless unregister and setup each time.
    if (badge == nullptr || (badge->IsRegistered() && badge->Key() == key)) {
        return;
    }
    badge->Unregister();
    badge->Setup(key, badge->redDotIndicator.Get());
}

std::int32_t Now() {
    return Framework::TimeManager::Instance()->GetCurrentTimestamp();
}

}  // namespace

// Must run before the first SetStatus, which prints unlockSeconds on a locked slot and may send
// slotIdx. The fields are stored before the kind is checked, so an unknown kind costs the slot
// only its sprites.
void UIScrollSlot::SetupBasic(int idx, Game::ScrollType type, int seconds) {
    if (RedDot::RedDotUI* badge = m_RedDot.Get()) {
        Bind(badge, RedDot::RedDotKeys::ScrollBook::Slot(idx));
    }
    slotType = type;
    slotIdx = idx;
    unlockSeconds = seconds;
    if (!IsKind(type)) {
        Engine::Log::Error("Not supposed to happened.");
        return;
    }
    const auto kind = static_cast<std::size_t>(type);
    if (m_frame && kind < m_scrollTypeFrames.size()) {
        m_frame->SetSprite(m_scrollTypeFrames[kind]);
    }
    if (m_icon && kind < m_scrollTypeIcons.size()) {
        m_icon->SetSprite(m_scrollTypeIcons[kind]);
    }
}

// Hides every optional part first and then shows what the new state needs, so the result does not
// depend on the state before.
void UIScrollSlot::SetStatus(SlotState state, const Game::ScrollData* scrollData) {
    // Compared before the new state is stored. A new slot starts as Locked, so drawing it as
    // Locked for the first time sends nothing from here.
    if (state != m_slotState) {
        Bus::Send<Bus::UpdateRedDot>(std::string("ScrollBook"));
    }
    m_slotState = state;
    shown_ = state == SlotState::Selected ? scrollData : nullptr;
    SetShown(m_uiItem ? &m_uiItem->GetSceneObject() : nullptr, false);
    SetShown(m_lockBlocked.Get(), false);
    SetShown(m_unlocking.Get(), false);
    const bool locked = state == SlotState::LockedAndBlocked || state == SlotState::Locked;
    SetShown(m_icon ? &m_icon->GetSceneObject() : nullptr, locked);
    SetShown(m_lock.Get(), locked);
    if (locked && m_lockText) {
        m_lockText->SetText("Unlock\n" + Framework::TimeManager::GetCountDownString(unlockSeconds));
    }
    timerRunning_ = false;
    switch (state) {
        case SlotState::LockedAndBlocked:
            SetShown(m_lockBlocked.Get(), true);
            break;
        case SlotState::Locked:
            break;
        case SlotState::Unlocking:
            SetShown(m_unlocking.Get(), true);
            // Set before the tick, because TickUnlock gives up at once when the timer is not
            // running. If the unlock is already over, that first tick ends it and asks for the
            // slot to be opened.
            timerRunning_ = true;
            TickUnlock();
            break;
        case SlotState::Unlocked:
            SetRedDot(nullptr);
            break;
        case SlotState::Selected:
            if (m_uiItem && scrollData != nullptr) {
                m_uiItem->GetSceneObject().SetActive(true);
                m_uiItem->Setup(*scrollData, true);
            }
            SetRedDot(scrollData);
            break;
        default:
            Engine::Log::Error("[UIScrollSlot] Not supposed to happened.");
            break;
    }
}

// Null releases both scroll badges, as for an open but empty slot; otherwise they are bound to the
// same keys the list item uses for this scroll.
void UIScrollSlot::SetRedDot(const Game::ScrollData* scrollData) {
    if (scrollData == nullptr) {
        for (RedDot::RedDotUI* badge : {m_RedDot_Upgradable.Get(), m_RedDot_CoinNotEnough.Get()}) {
            if (badge != nullptr) {
                badge->Unregister();
            }
        }
        return;
    }
    Bind(m_RedDot_Upgradable.Get(), RedDot::RedDotKeys::ScrollBook::Scroll(scrollData->Name));
    Bind(m_RedDot_CoinNotEnough.Get(),
         RedDot::RedDotKeys::ScrollBook::ScrollNoGold(scrollData->Name));
}

void UIScrollSlot::ScrollToType() {
    if (!IsKind(slotType)) {
        Engine::Log::Error("Not supposed to happened.");
        return;
    }
    Bus::Send<Bus::ScrollBook_ScrollToType>(slotType);
}

bool UIScrollSlot::TickUnlock() {
    if (m_slotState != SlotState::Unlocking || !timerRunning_) {
        timerRunning_ = false;
        return false;
    }
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // Without a save the timer stays on and untilTick_ is not renewed, so once it has run out the
    // next frame tries again.
    if (save == nullptr) {
        return true;
    }
    unlockTimestamp = save->ScrollBook_UnlockingTimestamp.Value();
    const std::int32_t remaining = unlockTimestamp - Now();
    if (m_unlockingText) {
        // Clamped at 0, since the completion time may lie in the past, for example after the game
        // was closed.
        m_unlockingText->SetText(
            "Unlocking\n" + Framework::TimeManager::GetCountDownString(std::max(remaining, 0)));
    }
    if (remaining <= 0) {
        // Stopped before the event goes out, so the request is sent once, and a status set by its
        // handler is not overwritten afterwards.
        timerRunning_ = false;
        Bus::Send<Bus::ScrollBook_UnlockSlotImmediately>(slotIdx);
        return false;
    }
    // With 3601 seconds left the next tick waits 1 second, with 3600 it waits 0.142, about seven
    // ticks a second. The text comes from the clock each time, so late ticks add no drift.
    untilTick_ = remaining <= 3600 ? 0.142f : 1.0f;
    return true;
}

void UIScrollSlot::OnUpdate() {
    // Checked ahead of the timer's early return, so pop-ups close in every state and not just
    // during an unlock.
    if (popup_.ShouldClose(GetWorld())) {
        ClosePopups();
    }
    if (!timerRunning_) {
        return;
    }
    untilTick_ -= GetWorld().GetTime().deltaTime;
    if (untilTick_ <= 0.0f) {
        TickUnlock();
    }
}

void UIScrollSlot::OnLateUpdate() {
    popup_.AfterFrame();
}

void UIScrollSlot::ClosePopups() {
    ShowOnly(nullptr);
    popup_.Closed();
}

void UIScrollSlot::ShowOnly(Engine::SceneObject* popup) {
    for (Engine::SceneObject* each :
         {m_clickOnLocked.Get(), m_clickOnScroll.Get(), m_clickOnUnlocking.Get()}) {
        SetShown(each, each == popup && popup != nullptr);
    }
}

// Marks the pop-up as opened before the state decides which one is shown. A blocked slot gets only
// a toast, and an open empty slot only scrolls the list to its kind.
void UIScrollSlot::OnClick() {
    popup_.MarkOpened();
    // SetStatus leaves this item active only for a Selected slot with a scroll, so the description
    // is skipped otherwise.
    if (m_uiItem && m_uiItem->GetSceneObject().ActiveSelf()) {
        m_uiItem->ShowDesc();
    }
    switch (m_slotState) {
        case SlotState::LockedAndBlocked:
            Bus::Send<Bus::Toast>(Localization::QuarnLocalization::Get("ScrollBook_PlzUnlockPerv"));
            break;
        case SlotState::Locked:
            ShowOnly(m_clickOnLocked.Get());
            break;
        case SlotState::Unlocked:
            ScrollToType();
            break;
        case SlotState::Selected:
            ShowOnly(m_clickOnScroll.Get());
            ScrollToType();
            break;
        case SlotState::Unlocking:
        default:
            ShowOnly(m_clickOnUnlocking.Get());
            break;
    }
}

// This and the next two handlers change nothing themselves: they send the slot's index, and
// UIScrollSlots checks it and opens the dialog or the scroll's info.
void UIScrollSlot::OnClickUnlock() {
    Bus::Send<Bus::ScrollBook_ClickUnlock>(slotIdx);
}

void UIScrollSlot::OnClickInfo() {
    Bus::Send<Bus::ScrollBook_ClickInfoBySlot>(slotIdx);
}

void UIScrollSlot::OnClickSpeedUp() {
    Bus::Send<Bus::ScrollBook_ClickUnlocking>(slotIdx);
}

// Unlike the other pop-up buttons it acts directly: it clears this slot's entry in the selected
// preset and then redraws as open and empty, which also releases the scroll's badges.
void UIScrollSlot::OnClickRemove() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    const Framework::NullableText nothing;
    Game::ScrollBook::SelectedPreset(*save).Set(slotIdx, nothing);
    SetStatus(SlotState::Unlocked, nullptr);
}

}  // namespace Quarn::Lobby
