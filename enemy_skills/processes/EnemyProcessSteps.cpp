// EnemyProcessSteps: the steps that the enemy skill processes share.
#include "enemy_skills/processes/EnemyProcessSteps.h"

#include <glm/geometric.hpp>

#include "app/audio/AudioManager.h"
#include "creatures/Creature.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/GameManager.h"

namespace Quarn::Game::EnemySteps {

namespace {

constexpr float kShotSoundCooldown = 0.1f;

GameManager* Run() {
    return GameManager::IsExist() ? GameManager::Instance() : nullptr;
}

}  // namespace

glm::vec3 HeroPosition() {
    GameManager* run = Run();
    if (run == nullptr) {
        return glm::vec3(0.0f);
    }
    if (Engine::SceneObject* node = run->m_HeroNode.Get()) {
        return node->GetTransform().Position();
    }
    if (BaseHero* hero = run->GameData().Hero()) {
        return hero->GetHeroPosition();
    }
    return glm::vec3(0.0f);
}

bool HasHero() {
    GameManager* run = Run();
    return run != nullptr && (run->m_HeroNode.Get() != nullptr || run->GameData().Hero());
}

bool IsBehindHero(const Creature::Creature& creature) {
    return creature.GetTransform().Position().z < HeroPosition().z;
}

float ActionDelay(float seconds, const Creature::Creature& creature) {
    return seconds / creature.GetActionCoef();
}

bool IsAlive(const Engine::Ref<Creature::Creature>& creature) {
    const Creature::Creature* live = creature.Get();
    return live != nullptr && !live->IsDestroyed() && live->IsActiveAndEnabled();
}

namespace {

Engine::SceneObject* ShootOriginNode(const Creature::Creature& creature) {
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
    return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

Engine::SceneObject* CreateProjectileObject(const Engine::ObjectTemplate& projectile,
                                            Creature::Creature& creature,
                                            const glm::vec3& position) {
    if (!projectile.IsValid()) {
        return nullptr;
    }
    Engine::SceneObject* object =
        projectile.Instantiate(creature.GetWorld(), creature.GetSceneObject().Parent());
    if (object != nullptr) {
        object->GetTransform().SetPosition(position);
    }
    return object;
}

void PlayShotSound(const std::shared_ptr<Engine::AudioClip>& clip, float volume, float extraPitch) {
    if (!clip) {
        return;
    }
    Audio::AudioManager::Instance()->PlayClip(clip, volume, kShotSoundCooldown, extraPitch);
}

}  // namespace Quarn::Game::EnemySteps
