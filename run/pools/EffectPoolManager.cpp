/*
 * Puts one switch in front of a named object pool. OnCreate reads the setting once and makes the
 * pool only when the switch is on; Spawn and Despawn then check both before forwarding to it.
 * Until OnCreate has run there is no pool, so Spawn gives null and Despawn returns at once.
 */
#include "run/pools/EffectPoolManager.h"

#include "engine/core/SceneObject.h"
#include "engine/services/Preferences.h"

namespace Quarn::Effect {

namespace {
constexpr const char* kVfxKey = "VFXOn";
constexpr const char* kPoolName = "EffectPool";
}  // namespace

EffectPoolManager::EffectPoolManager(Engine::Preferences* preferences)
    : preferences_(preferences) {}

void EffectPoolManager::OnCreate() {
    InSceneSingleton::OnCreate();
    isVFXOn = (preferences_ != nullptr ? preferences_->GetInt(kVfxKey, 1) : 1) == 1;
    if (isVFXOn) {
        objPool_ = std::make_unique<Engine::NamedObjectPool>(GetWorld(), kPoolName);
    }
}

Engine::SceneObject* EffectPoolManager::Spawn(const Engine::ObjectTemplate& objectTemplate,
                                              const glm::vec3& position, const glm::quat& rotation,
                                              Engine::SceneObject* parent) {
    // The flag is public, and turning it on later still leaves no pool to spawn from.
    if (!isVFXOn || !objPool_) {
        return nullptr;
    }
    return objPool_->Spawn(objectTemplate, position, rotation, parent);
}

void EffectPoolManager::Despawn(Engine::SceneObject* effect, float delaySeconds) {
    if (!isVFXOn || !objPool_ || effect == nullptr) {
        return;
    }
    objPool_->Despawn(effect, delaySeconds);
}

}  // namespace Quarn::Effect
