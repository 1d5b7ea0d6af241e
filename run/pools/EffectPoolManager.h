// EffectPoolManager: the run's pooled visual effects and its switch for visual effects.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/assets/NamedObjectPool.h"
#include "engine/assets/ObjectTemplate.h"
#include "framework/singletons/InSceneSingleton.h"

namespace Engine {
class Preferences;
}

namespace Quarn::Effect {

/// Spawns the scrolls' visual effects from the pool "EffectPool", and holds the player's
/// visual-effects switch. The switch is read from the setting "VFXOn" (1 on, anything else off;
/// 1 when unset or when there is no store) once, when the manager is made, so a change made in
/// the settings takes effect in the next run scene; with effects off no pool is made at all,
/// Spawn gives null and Despawn does nothing. A run scene singleton.
class EffectPoolManager : public Framework::InSceneSingleton<EffectPoolManager> {
public:
    /// The preferences store the switch is read from (null: effects on).
    explicit EffectPoolManager(Engine::Preferences* preferences = nullptr);

    /// Whether visual effects are shown at all.
    bool isVFXOn = true;

    /// An effect of the template at position and rotation under parent, or null while effects
    /// are off (callers check) or when the template cannot be built.
    Engine::SceneObject* Spawn(const Engine::ObjectTemplate& objectTemplate,
                               const glm::vec3& position, const glm::quat& rotation,
                               Engine::SceneObject* parent);
    /// Gives an effect back at once when delaySeconds < 0, else after that many seconds of game
    /// time; nothing while effects are off.
    void Despawn(Engine::SceneObject* effect, float delaySeconds);

    /// The pool "EffectPool", or null while effects are off.
    Engine::NamedObjectPool* objPool() const { return objPool_.get(); }

    void OnCreate() override;

private:
    Engine::Preferences* preferences_;
    std::unique_ptr<Engine::NamedObjectPool> objPool_;
};

}  // namespace Quarn::Effect
