// DelayExplosionProjectile: a blast on the ground that goes off after its fuse.
#include "enemy_skills/projectiles/DelayExplosionProjectile.h"

#include "creatures/hero/BaseHero.h"
#include "enemy_skills/projectiles/HeroContact.h"
#include "engine/async/Awaitables.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "framework/audio/AudioManager.h"

namespace Quarn::Game {

namespace {

// Runs a ground blast as one timed sequence: warning up, fuse, a short live window, then spent.
// Setup stores the values and starts DelayStart, whose task the component holds in blast_. The
// collider's enabled flag is the record of being live, so the sequence opens the window and either
// its end or the first hero contact closes it. Setup may run before OnStart, and armed_ tells
// OnStart not to undo it.
constexpr float kSoundCooldown = 0.1f;

}  // namespace

void DelayExplosionProjectile::OnCreate() {
    if (col.Get() == nullptr) {
        col = GetComponent<Engine::Collider>();
    }
    SetVolume(false);
}

void DelayExplosionProjectile::OnStart() {
    // A template may add the volume after this component; a blast already armed keeps it.
    if (col.Get() == nullptr) {
        col = GetComponent<Engine::Collider>();
    }
    if (!armed_) {
        SetVolume(false);
        ShowHint(false);
    }
}

void DelayExplosionProjectile::Setup(float dmg, float delayTriggerTime, HitAction action,
                                     std::shared_ptr<Engine::AudioClip> clip) {
    damage = dmg;
    delayTime = delayTriggerTime;
    hitAction = std::move(action);
    sfx = std::move(clip);
    if (col.Get() == nullptr) {
        col = GetComponent<Engine::Collider>();
    }
    armed_ = true;
    blast_ = DelayStart();
}

Engine::Task<void> DelayExplosionProjectile::DelayStart() {
    SetVolume(false);
    ShowHint(true);
    co_await Engine::Delay(delayTime);
    // With delayTime 1.0 the volume is live from about 1.0 to 1.1 seconds after Setup. Without a
    // collider the window and the sound are skipped, but the release below still applies.
    if (col.Get() != nullptr) {
        SetVolume(true);
        PlayAudioClip(sfx);
        co_await Engine::Delay(kLiveTime);
        SetVolume(false);
        ShowHint(false);
    }
    if (releaseWhenSpent_) {
        GetSceneObject().Destroy();
    }
}

void DelayExplosionProjectile::ReleaseWhenSpent() {
    // Read once, when the sequence finishes, so it has to be set before then to take effect.
    releaseWhenSpent_ = true;
}

void DelayExplosionProjectile::PlayAudioClip(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (!sfx || !clip) {
        return;
    }
    Audio::AudioManager::Instance()->PlayClip(clip, 1.0f, kSoundCooldown, 0.0f);
}

void DelayExplosionProjectile::OnTriggerEnter(Engine::Collider& other) {
    // Contacts outside the live window are dropped, including a second hero contact after the
    // first has switched the volume off.
    if (!IsLive()) {
        return;
    }
    const glm::vec3 position = GetTransform().Position();
    if (BaseHero* hero = EnemyShot::HeroOf(other)) {
        // One hurt per blast: the volume goes off at once.
        SetVolume(false);
        EnemyShot::HurtHero(*hero, damage);
    }
    // Runs for a contact in the window whether or not it was the hero; only a hero closes the
    // window.
    if (hitAction) {
        hitAction(other, position);
    }
}

bool DelayExplosionProjectile::IsLive() const {
    const Engine::Collider* volume = col.Get();
    return volume != nullptr && volume->Enabled();
}

void DelayExplosionProjectile::SetVolume(bool live) {
    if (Engine::Collider* volume = col.Get()) {
        volume->SetEnabled(live);
    }
}

void DelayExplosionProjectile::ShowHint(bool shown) {
    if (Engine::SceneObject* hint = hintObj.Get()) {
        hint->SetActive(shown);
    }
}

}  // namespace Quarn::Game
