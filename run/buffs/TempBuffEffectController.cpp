// TempBuffEffectController: effects following the timed buffs.
#include "run/buffs/TempBuffEffectController.h"

#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "run/GameManager.h"

namespace Quarn::Game {

// Follows the events of the timed-buff manager and keeps one effect object per ability key,
// created at the key's first buff and from then on switched on and off. A refreshed buff arrives
// as a clear followed by an add, so its effect is hidden and shown again. Start subscribes the
// handlers and destruction removes the same ones, so a new subscription needs its counterpart
// there.
void TempBuffEffectController::OnStart() {
    if (TempBuffManager* buffs = TempBuffManager::Instance()) {
        buffs->OnAddTempBuff.Add(this, &TempBuffEffectController::ShowBuff);
        buffs->OnClearBuff.Add(this, &TempBuffEffectController::ClearBuff);
    }
    if (GameManager* run = gameManager.Get()) {
        run->OnGameRestart.Add(this, &TempBuffEffectController::OnRestart);
    }
}

void TempBuffEffectController::OnDestroy() {
    if (TempBuffManager* buffs = TempBuffManager::Instance()) {
        buffs->OnAddTempBuff.Remove(this, &TempBuffEffectController::ShowBuff);
        buffs->OnClearBuff.Remove(this, &TempBuffEffectController::ClearBuff);
    }
    if (GameManager* run = gameManager.Get()) {
        run->OnGameRestart.Remove(this, &TempBuffEffectController::OnRestart);
    }
}

void TempBuffEffectController::ShowBuff(const TempBuffManager::TempBuffPtr& buff) {
    auto found = buffEffectDict.find(buff->buffKey);
    // A key whose effect object was destroyed still has an entry, but a null one, and goes on to
    // get a new object.
    if (found != buffEffectDict.end() && found->second) {
        found->second->SetActive(true);
        return;
    }
    if (config == nullptr || templates == nullptr) {
        return;
    }
    const std::string key = config->GetBuffEffect(buff->buffKey);
    // Empty covers both a key without a row and a row without an effect, and neither is logged.
    if (key.empty()) {
        return;
    }
    const std::optional<Engine::ObjectTemplate> effect = templates->Find(key);
    if (!effect) {
        Engine::Log::Warning("TempBuffEffectController: no effect template '{}'", key);
        return;
    }
    std::string error;
    Engine::SceneObject* made = effect->Instantiate(GetWorld(), tempBuffRoot.Get(), &error);
    if (made == nullptr) {
        Engine::Log::Error("TempBuffEffectController: effect '{}' failed: {}", key, error);
        return;
    }
    made->SetActive(true);
    // Stored only after success, so a key whose effect failed is tried again at its next buff.
    buffEffectDict[buff->buffKey] = made;
}

void TempBuffEffectController::ClearBuff(const std::string& /*source*/, const std::string& key) {
    auto found = buffEffectDict.find(key);
    if (found != buffEffectDict.end() && found->second) {
        found->second->SetActive(false);
    }
}

void TempBuffEffectController::OnRestart() {
    for (auto& [key, effect] : buffEffectDict) {
        if (effect) {
            effect->SetActive(false);
        }
    }
}

}  // namespace Quarn::Game
