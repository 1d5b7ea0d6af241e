// SystemUnlocker: announces newly opened lobby systems one at a time.
#pragma once

#include <deque>
#include <map>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/InSceneSingleton.h"
#include "lobby/unlock/UnlockSys.h"

namespace Quarn::Lobby {

/// One per lobby scene. Systems queued by "UnlockSysQueue" are announced first in, first out:
/// at most one per frame, and the next only after "UnlockNext" says the announcement closed.
/// Lock overlays register their lock symbols ("RegisterLock") so that the announcement can fly
/// the icon onto them. The queue is not saved: the start-up step queues again what the save
/// still lacks.
class SystemUnlocker : public Framework::InSceneSingleton<SystemUnlocker> {
public:
    bool IsQueueEmpty() const { return m_UnlockQueue.empty(); }
    bool IsLock() const { return m_lock; }
    /// The lock symbol registered for the system, or null.
    Engine::SceneObject* Target(UnlockSys system) const;
    /// Sends the text as a bus event without arguments, when the catalogue declares it (for
    /// triggers bound in the scene).
    void OnCondition(const std::string& eventName);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnUnlockSysQueue(Event::EventArgs& args);
    void OnRegisterLock(Event::EventArgs& args);
    void OnUnlockNext(Event::EventArgs& args);

    std::map<UnlockSys, Engine::Ref<Engine::SceneObject>> unlockTarget;
    std::deque<UnlockSys> m_UnlockQueue;
    bool m_lock = false;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Lobby
