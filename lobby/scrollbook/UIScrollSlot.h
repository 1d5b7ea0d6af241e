// UIScrollSlot: one slot of the scroll book's slot bar.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/vocab/ScrollType.h"
#include "lobby/scrollbook/ScrollBookPopup.h"
#include "scrolls/core/ScrollBookPresetRules.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Quarn::Common {
class UIItem;
}

namespace Quarn::RedDot {
class RedDotUI;
}

namespace Quarn::Game {
struct ScrollData;
}

namespace Quarn::Lobby {

/// One slot: its kind's frame and icon, the lock with the unlock time, the running unlock's
/// count-down, or the scroll it holds, and the pop-up a tap opens. While its timed unlock
/// runs it reads the stored completion time at every tick (each second, each 142 ms in the
/// last hour), so an advertisement speed-up shows at the next tick, and at 0 it sends
/// "ScrollBook_UnlockSlotImmediately". Main thread.
class UIScrollSlot : public Engine::Component {
public:
    using SlotState = Game::ScrollBook::SlotState;

    // --- set by the slot's template ----------------------------------------------------
    Engine::Ref<Engine::Image> m_frame;
    Engine::Ref<Engine::Image> m_icon;
    Engine::Ref<Common::UIItem> m_uiItem;
    Engine::Ref<RedDot::RedDotUI> m_RedDot;
    Engine::Ref<RedDot::RedDotUI> m_RedDot_Upgradable;
    Engine::Ref<RedDot::RedDotUI> m_RedDot_CoinNotEnough;
    Engine::Ref<Engine::SceneObject> m_lock;
    Engine::Ref<Engine::SceneObject> m_unlocking;
    Engine::Ref<Engine::SceneObject> m_lockBlocked;
    Engine::Ref<Engine::Text> m_lockText;
    Engine::Ref<Engine::Text> m_unlockingText;
    Engine::Ref<Engine::SceneObject> m_clickOnLocked;
    Engine::Ref<Engine::SceneObject> m_clickOnScroll;
    Engine::Ref<Engine::SceneObject> m_clickOnUnlocking;
    /// Sprite keys by kind 0 to 4.
    std::vector<std::string> m_scrollTypeIcons;
    std::vector<std::string> m_scrollTypeFrames;

    // --- state -------------------------------------------------------------------------
    int unlockSeconds = 0;
    Game::ScrollType slotType = Game::ScrollType::Normal;
    int slotIdx = 0;
    std::int32_t unlockTimestamp = -1;

    void SetupBasic(int idx, Game::ScrollType type, int seconds);
    void SetStatus(SlotState state, const Game::ScrollData* scrollData);
    void SetRedDot(const Game::ScrollData* scrollData);
    void ScrollToType();
    SlotState State() const { return m_slotState; }
    /// The scroll shown (null unless Selected).
    const Game::ScrollData* Shown() const { return shown_; }

    void OnClick();
    void OnClickUnlock();
    void OnClickInfo();
    void OnClickSpeedUp();
    void OnClickRemove();

    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    /// One pass of the unlock timer; false once the unlock is over.
    bool TickUnlock();
    void ClosePopups();
    void ShowOnly(Engine::SceneObject* popup);

    SlotState m_slotState = SlotState::Locked;
    const Game::ScrollData* shown_ = nullptr;
    ScrollBookPopup popup_;
    bool timerRunning_ = false;
    float untilTick_ = 0.0f;
};

}  // namespace Quarn::Lobby
