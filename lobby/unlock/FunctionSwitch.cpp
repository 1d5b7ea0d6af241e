// FunctionSwitch: a remote switch that can take a lobby object out of the scene.
#include "lobby/unlock/FunctionSwitch.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"

namespace Quarn::Lobby {

// Decides, when the object starts, whether it stays active. An empty switch name or a remote
// configuration that cannot be had counts as on, so the object is hidden only when a loaded
// configuration gives a reason. The check itself changes nothing and the start step applies its
// answer.
bool FunctionSwitch::IsOn() const {
    if (switchName.empty()) {
        return true;
    }
    const Network::MainConfig* config = Network::S3ConfigManager::IsExist()
                                            ? Network::S3ConfigManager::Instance()->GetMainConfig()
                                            : nullptr;
    if (config == nullptr) {
        return true;
    }
    if (switchName == "iap") {
        const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
        // Without a save or a Normal entry the score counts as 0: a threshold of 500 then hides
        // the object, while a threshold of 0 leaves the decision to the switch_off list.
        const int best = save != nullptr ? save->StageBestScore.GetValueOrDefault("Normal", 0) : 0;
        if (best < config->delay_enable_iap()) {
            return false;
        }
    }
    const auto& off = config->switch_off();
    return std::find(off.begin(), off.end(), switchName) == off.end();
}

void FunctionSwitch::OnStart() {
    if (!IsOn()) {
        GetSceneObject().SetActive(false);
    }
}

}  // namespace Quarn::Lobby
