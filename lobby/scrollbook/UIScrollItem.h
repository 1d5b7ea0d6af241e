// UIScrollItem: one scroll of the scroll book's list.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "lobby/scrollbook/ScrollBookPopup.h"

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

/// A scroll of the book with its level, its two badges and the pop-up a tap opens: info and
/// use for an owned scroll, info for one not owned, info and remove for one equipped in the
/// selected preset.
class UIScrollItem : public Engine::Component {
public:
    Engine::Ref<Common::UIItem> m_uiItem;
    Engine::Ref<Engine::SceneObject> m_clickOwned;
    Engine::Ref<Engine::SceneObject> m_clickNotOwned;
    Engine::Ref<Engine::SceneObject> m_clickEquipped;
    Engine::Ref<RedDot::RedDotUI> m_RedDot_Upgradable;
    Engine::Ref<RedDot::RedDotUI> m_RedDot_CoinNotEnough;

    bool isOwned = false;
    const Game::ScrollData* scrollData = nullptr;

    void Setup(const Game::ScrollData& scroll, int scrollLevel);
    void OnClick();
    void OnClickInfo();
    void OnClickUse();
    void OnClickRemove();
    /// The pop-up shown, or null.
    Engine::SceneObject* OpenPopup() const;

    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void ShowOnly(Engine::SceneObject* popup);
    ScrollBookPopup popup_;
};

}  // namespace Quarn::Lobby
