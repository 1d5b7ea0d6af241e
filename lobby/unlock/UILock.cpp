// UILock: the lock overlay of one lobby button.
#include "lobby/unlock/UILock.h"

#include <string>

#include "framework/dialogs/DialogManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/unlock/UnlockEvents.h"

namespace Quarn::Lobby {

// Keeps a lock symbol and a button behaviour in step with whether a system is open. The static
// check puts the remote unlock_all switch ahead of the save; the instance applies its answer at
// start and again on each update of the SystemLock map. The subscription belongs to the save
// record that was current at start, so it is removed only while that same generation is still in
// place.
bool UILock::IsOpen(UnlockSys system) {
    const Network::MainConfig* config = Network::S3ConfigManager::IsExist()
                                            ? Network::S3ConfigManager::Instance()->GetMainConfig()
                                            : nullptr;
    if (config != nullptr && config->unlock_all()) {
        return true;
    }
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    return save != nullptr && save->SystemLock.GetValueOrDefault(std::string(ToString(system))) > 0;
}

void UILock::OnStart() {
    if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
        keeper != nullptr && keeper->SaveData() != nullptr) {
        token_ = keeper->SaveData()->SystemLock.OnValueUpdated.Add([this] { CheckLock(); });
        // Kept beside the token, because the token means something only to the record that issued
        // it.
        generation_ = keeper->SaveGeneration();
        subscribed_ = true;
    }
    // Runs even when no save was found; the system then shows as closed unless unlock_all is set.
    CheckLock();
    // The symbol is registered even when the check has just hidden it, so a system that is already
    // open still has a landing place.
    if (Engine::SceneObject* lockObject = m_lockObj.Get()) {
        Bus::Send<Bus::RegisterLock>(m_lockKey, lockObject);
    }
}

void UILock::OnDestroy() {
    Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
    // A replaced record is kept by its keeper but no longer changes; only the live one matters.
    if (subscribed_ && keeper != nullptr && keeper->SaveGeneration() == generation_ &&
        keeper->SaveData() != nullptr) {
        keeper->SaveData()->SystemLock.OnValueUpdated.Remove(token_);
    }
    subscribed_ = false;
}

void UILock::CheckLock() {
    const bool open = IsOpen(m_lockKey);
    if (Engine::SceneObject* lockObject = m_lockObj.Get()) {
        lockObject->SetActive(!open);
    }
    if (Engine::Component* behaviour = m_lockBehaviour.Get()) {
        behaviour->SetEnabled(open);
    }
}

void UILock::OnLockClicked() {
    Dialog::DialogManager::SendToast(Localization::QuarnLocalization::Get(
        "Sys_" + std::string(ToString(m_lockKey)) + "_Condition"));
}

}  // namespace Quarn::Lobby
