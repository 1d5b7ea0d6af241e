// BrotherFireBallProjectile: the rival companion's fire, which pushes the hero it hits.
#include "enemy_skills/projectiles/BrotherFireBallProjectile.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "creatures/hero/BaseHero.h"
#include "enemy_skills/projectiles/HeroContact.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/GameManager.h"

namespace Quarn::Game {

namespace {

// The node the hero's run moves the hero by; the hero's own object in a scene without one.
Engine::SceneObject& HeroNode(BaseHero& hero) {
    if (GameManager* run = hero.Run()) {
        if (Engine::SceneObject* node = run->m_HeroNode.Get()) {
            return *node;
        }
    }
    return hero.GetSceneObject();
}

}  // namespace

void BrotherFireBallProjectile::OnTriggerEnter(Engine::Collider& other) {
    if (ended_ || !IsActiveAndEnabled()) {
        return;
    }
    const glm::vec3 position = GetTransform().Position();
    if (BaseHero* hero = EnemyShot::HurtHeroLogged(other, damage_, GetSceneObject().Name())) {
        PushCreature(HeroNode(*hero), kBoundaryLimit);
        GetSceneObject().SetActive(false);
    }
    CallHitAction(other, position);
}

void BrotherFireBallProjectile::PushCreature(Engine::SceneObject& creature,
                                             float boundaryLimit) const {
    Engine::Transform& node = creature.GetTransform();
    const glm::vec3 at = node.Position();
    const glm::vec3 away = at - GetTransform().Position();
    const float length = glm::length(away);
    const glm::vec3 d = length > 0.00001f ? away / length : glm::vec3(0.0f);
    const float x = std::clamp(at.x + d.x * pushDist, -boundaryLimit, boundaryLimit);
    node.SetPosition(glm::vec3(x, at.y, at.z + d.z * pushDist));
}

}  // namespace Quarn::Game
