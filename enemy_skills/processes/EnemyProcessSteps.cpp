// EnemyProcessSteps: the steps that the enemy skill processes share.
#include "enemy_skills/processes/EnemyProcessSteps.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "creatures/Creature.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/audio/AudioManager.h"
#include "run/GameManager.h"

namespace Quarn::Game::EnemySteps {

namespace {

// Helpers that skill casts call between their waits: they find the hero through the caster's run,
// tell whether a caster can still act, build objects under a suitable parent and play shot sounds.
// When a run, hero, template or clip is absent, they answer with a fallback position, zero or
// null, or do nothing. No result is kept between calls, so a cast that needs a fixed target has to
// store it itself.
constexpr float kShotSoundCooldown = 0.1f;

// Can be null, so the helpers that use it test it before reaching for the hero or the cast-object
// node.
GameManager* Run(const Creature::Creature& caster) {
    return caster.Run();
}

}  // namespace

glm::vec3 HeroPosition(const Creature::Creature& caster) {
    GameManager* run = Run(caster);
    if (run == nullptr) {
        return glm::vec3(0.0f);
    }
    if (Engine::SceneObject* node = run->m_HeroNode.Get()) {
        return node->GetTransform().Position();
    }
    if (BaseHero* hero = run->GameData().Hero()) {
        return hero->GetHeroPosition();
    }
    // A run with neither node nor hero also gives the origin, which looks like a hero standing
    // there; HasHero tells the two apart.
    return glm::vec3(0.0f);
}

bool HasHero(const Creature::Creature& caster) {
    GameManager* run = Run(caster);
    return run != nullptr && (run->m_HeroNode.Get() != nullptr || run->GameData().Hero());
}

bool IsBehindHero(const Creature::Creature& creature) {
    // Without a hero the comparison is against z 0, the fallback of HeroPosition.
    return creature.GetTransform().Position().z < HeroPosition(creature).z;
}

float ActionDelay(float seconds, const Creature::Creature& creature) {
    // A coefficient of 2 turns 1 s into 0.5 s; it must not be zero.
    return seconds / creature.GetActionCoef();
}

// The pointer is tested first because the other two questions need an existing object. Casts ask
// this again after a wait, as the answer can change while they are suspended.
bool IsAlive(const Engine::Ref<Creature::Creature>& creature) {
    const Creature::Creature* live = creature.Get();
    return live != nullptr && !live->IsDestroyed() && live->IsActiveAndEnabled();
}

namespace {

Engine::SceneObject* ShootOriginNode(const Creature::Creature& creature) {
    // The cast gives null for a creature that is not a BaseEnemy, so such a creature shoots from
    // its own position.
    const auto* enemy = dynamic_cast<const BaseEnemy*>(&creature);
    return enemy != nullptr ? enemy->m_projectileShootOrigin.Get() : nullptr;
}

}  // namespace

bool HasShootOrigin(const Creature::Creature& creature) {
    return ShootOriginNode(creature) != nullptr;
}

glm::vec3 ShootOrigin(const Creature::Creature& creature) {
    Engine::SceneObject* origin = ShootOriginNode(creature);
    return origin != nullptr ? origin->GetTransform().Position()
                             : creature.GetTransform().Position();
}

glm::vec3 NormalizeOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    // The threshold keeps a target on top of the shooter from dividing by zero and spreading NaN
    // into the flight direction. (0, 3, 4) gives (0, 0.6, 0.8).
    return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

Engine::SceneObject* CastParent(const Creature::Creature& creature) {
    const Engine::SceneObject& object = creature.GetSceneObject();
    if (object.ActiveInHierarchy()) {
        return object.Parent();
    }
    GameManager* run = Run(creature);
    return run != nullptr ? run->GetCastObjNode() : nullptr;
}

Engine::SceneObject* CreateProjectileObject(const Engine::ObjectTemplate& projectile,
                                            Creature::Creature& creature,
                                            const glm::vec3& position) {
    if (!projectile.IsValid()) {
        return nullptr;
    }
    Engine::SceneObject* object = projectile.Instantiate(creature.GetWorld(), CastParent(creature));
    if (object != nullptr) {
        object->GetTransform().SetPosition(position);
    }
    return object;
}

// Asks for the hero creature first, the reverse of HeroPosition. Without one it falls back to that
// function, so the hero node can still supply the answer.
glm::vec3 HeroCreaturePosition(const Creature::Creature& caster) {
    GameManager* run = Run(caster);
    if (run != nullptr) {
        if (BaseHero* hero = run->GameData().Hero()) {
            return hero->GetTransform().Position();
        }
    }
    return HeroPosition(caster);
}

std::int64_t HealthShareExtra(const Creature::Creature& caster, float share) {
    GameManager* run = Run(caster);
    BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr;
    if (hero == nullptr) {
        return 0;
    }
    // The product stays in float until it is rounded: health 10 at share 0.25 is 2.5 and gives 2,
    // while health 14 is 3.5 and gives 4. Health above 16,777,216 may already lose its last digits
    // in the conversion.
    const float extra = static_cast<float>(hero->CurrentHealth()) * share;
    return static_cast<std::int64_t>(std::nearbyint(extra));
}

Engine::SceneObject* GroundHint(const Engine::ObjectTemplate& hint, Creature::Creature& creature,
                                float x, float z) {
    if (!hint.IsValid()) {
        return nullptr;
    }
    Engine::SceneObject* object = hint.Instantiate(creature.GetWorld(), CastObjNode());
    if (object != nullptr) {
        object->GetTransform().SetPosition(glm::vec3(x, 0.1f, z));
        // A quarter turn about x points the object's local z axis straight up, so a picture drawn
        // in its xy plane lies on the ground.
        object->GetTransform().SetRotation(
            glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    }
    return object;
}

std::shared_ptr<Engine::AudioClip> ShotClip(const std::string& key) {
    if (key.empty() || !Audio::AudioManager::IsExist()) {
        return nullptr;
    }
    Audio::AudioManager& manager = *Audio::AudioManager::Instance();
    // A manager the start scene did not build has no sources to play through.
    if (manager.oneShotAudioSource.Get() == nullptr) {
        return nullptr;
    }
    return Engine::AudioSystem::Of(manager.GetWorld()).GetClip(key);
}

void PlayShotSound(const std::string& key, float volume, float extraPitch) {
    const std::shared_ptr<Engine::AudioClip> clip = ShotClip(key);
    if (!clip) {
        return;
    }
    // A clip is returned only when the manager exists, so the instance is used here without a
    // second test.
    Audio::AudioManager::Instance()->PlayClip(clip, volume, kShotSoundCooldown, extraPitch);
}

}  // namespace Quarn::Game::EnemySteps
