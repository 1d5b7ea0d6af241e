// UILock: the lock overlay of one lobby button.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "lobby/unlock/UnlockSys.h"

namespace Quarn::Lobby {

/// Shows the lock symbol while the system is closed and enables the button's behaviour only
/// while it is open (the save's SystemLock above 0, or the remote unlock_all switch). Follows
/// the save's SystemLock map, and registers its symbol with the scene's unlocker at start.
class UILock : public Engine::Component {
public:
    UnlockSys m_lockKey = UnlockSys::GoldUpgrade;
    Engine::Ref<Engine::SceneObject> m_lockObj;
    Engine::Ref<Engine::Component> m_lockBehaviour;

    void CheckLock();
    /// The locked button's press: the toast of "Sys_{name}_Condition".
    void OnLockClicked();
    /// Whether the system counts as open now.
    static bool IsOpen(UnlockSys system);

    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::EventToken token_ = 0;
    bool subscribed_ = false;
    std::uint64_t generation_ = 0;
};

}  // namespace Quarn::Lobby
