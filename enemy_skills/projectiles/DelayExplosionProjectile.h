// DelayExplosionProjectile: a blast on the ground that goes off after its fuse.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class AudioClip;
class Collider;
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

/// Shows its ground warning, waits its fuse in game time, then keeps its volume live for 0.1 s:
/// a hero inside is hurt once per blast (the volume goes off at the first hit). It never ends by
/// itself; it stays spent (volume off, warning hidden) until its caster's cast objects go, or,
/// told to, goes when spent. Without a volume it shows its warning and never hurts.
class DelayExplosionProjectile : public Engine::Component {
public:
    using HitAction = std::function<void(Engine::Collider&, const glm::vec3&)>;

    /// How long the volume stays live.
    static constexpr float kLiveTime = 0.1f;

    /// Arms the blast and lights its fuse.
    void Setup(float dmg, float delayTriggerTime, HitAction hitAction,
               std::shared_ptr<Engine::AudioClip> clip);
    /// The blast sequence: warning, fuse, live volume, spent.
    Engine::Task<void> DelayStart();
    /// The blast removes itself once spent: for a blast whose caster's cast objects have gone
    /// already (it was laid after its caster's death), which nothing else would remove.
    void ReleaseWhenSpent();
    /// Plays the clip through the audio manager when the blast has a sound.
    void PlayAudioClip(const std::shared_ptr<Engine::AudioClip>& clip);

    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    /// Whether the volume is live now.
    bool IsLive() const;

    Engine::Ref<Engine::Collider> col;
    float damage = 0.0f;
    float delayTime = 0.0f;
    /// The warning on the ground (an object of the template), shown during the fuse.
    Engine::Ref<Engine::SceneObject> hintObj;
    std::shared_ptr<Engine::AudioClip> sfx;
    HitAction hitAction;

private:
    void SetVolume(bool live);
    void ShowHint(bool shown);

    Engine::Task<void> blast_;
    bool armed_ = false;
    bool releaseWhenSpent_ = false;
};

}  // namespace Quarn::Game
