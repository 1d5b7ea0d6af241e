// SystemUnlocker: announces newly opened lobby systems one at a time.
#include "lobby/unlock/SystemUnlocker.h"

#include <any>
#include <string>

#include "engine/core/Log.h"
#include "framework/events/AuthoredEvent.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "lobby/unlock/UnlockEvents.h"

namespace Quarn::Lobby {

// Turns queued system values into announcements, one at a time. The bus handlers only fill the
// queue, record lock symbols or clear the busy flag; the per-frame update takes the front entry,
// raises the flag and sends the entry out. Whoever shows the announcement has to send UnlockNext
// afterwards, or the rest of the queue stays held.
void SystemUnlocker::OnCreate() {
    Framework::InSceneSingleton<SystemUnlocker>::OnCreate();
    // At creation, before the lock overlays of the scene start and register their symbols.
    subscriptions_.Add(
        Bus::Subscribe<Bus::UnlockSysQueue>(this, &SystemUnlocker::OnUnlockSysQueue));
    subscriptions_.Add(Bus::Subscribe<Bus::RegisterLock>(this, &SystemUnlocker::OnRegisterLock));
    subscriptions_.Add(Bus::Subscribe<Bus::UnlockNext>(this, &SystemUnlocker::OnUnlockNext));
}

void SystemUnlocker::OnDestroy() {
    subscriptions_.Clear();
    unlockTarget.clear();
    m_UnlockQueue.clear();
}

Engine::SceneObject* SystemUnlocker::Target(UnlockSys system) const {
    auto found = unlockTarget.find(system);
    return found != unlockTarget.end() ? found->second.Get() : nullptr;
}

void SystemUnlocker::OnCondition(const std::string& eventName) {
    Bus::SendAuthored(eventName);
}

void SystemUnlocker::OnUnlockSysQueue(Event::EventArgs& args) {
    // The pointer form of any_cast gives null for a wrong type instead of throwing, so a malformed
    // event is logged and dropped.
    const auto* system = args.empty() ? nullptr : std::any_cast<UnlockSys>(&args[0]);
    if (system == nullptr) {
        Engine::Log::Error("SystemUnlocker: UnlockSysQueue needs an UnlockSys");
        return;
    }
    m_UnlockQueue.push_back(*system);
}

void SystemUnlocker::OnRegisterLock(Event::EventArgs& args) {
    const auto* system = args.size() < 2 ? nullptr : std::any_cast<UnlockSys>(&args[0]);
    auto* const* target = args.size() < 2 ? nullptr : std::any_cast<Engine::SceneObject*>(&args[1]);
    if (system == nullptr || target == nullptr || *target == nullptr) {
        Engine::Log::Error("SystemUnlocker: RegisterLock needs an UnlockSys and a lock object");
        return;
    }
    // The first symbol wins: while its reference still gives an object, a second one for the same
    // system is refused. An entry whose reference has become null may be replaced.
    if (Target(*system) != nullptr) {
        Engine::Log::Error("SystemUnlocker: {} already has a lock target", ToString(*system));
        return;
    }
    unlockTarget[*system] = *target;
}

void SystemUnlocker::OnUnlockNext(Event::EventArgs&) {
    m_lock = false;
}

void SystemUnlocker::OnUpdate() {
    if (m_UnlockQueue.empty() || m_lock) {
        return;
    }
    // Raised before the sends, so that an UnlockNext sent from inside a handler is not overwritten
    // afterwards.
    m_lock = true;
    const UnlockSys system = m_UnlockQueue.front();
    m_UnlockQueue.pop_front();
    Bus::Send<Bus::UnlockSys>(system);
    Bus::Send<Bus::UpdateRedDot>(std::string(ToString(system)));
}

}  // namespace Quarn::Lobby
