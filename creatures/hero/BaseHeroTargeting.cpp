// BaseHero: the choice of the enemy it aims at, and the watch on that enemy's death.
#include <glm/geometric.hpp>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/controllers/BossWallController.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "run/GameManager.h"

namespace Quarn::Creature::Hero {

void BaseHero::UpdateAttackTarget() {
    if (!startFindTarget) {
        return;
    }
    const glm::vec3 heroPos = GetTransform().Position();
    const float heroZ = heroPos.z;
    // A target back in its pool (sent away as too far, or by a restart) is inactive: it is
    // dropped, or the hero would keep aiming at its empty place.
    if (Creature* current = attackTarget(); current != nullptr && current->CurrentHealth() > 0 &&
                                            current->IsActiveAndEnabled() &&
                                            current->GetTransform().Position().z >= heroZ) {
        // The target watched is the one kept from the last frame, as a rule: no cast to find it.
        BaseEnemy* watched = watchedTarget_.Get();
        if (auto* enemy = watched != nullptr && watched == current
                              ? watched
                              : dynamic_cast<BaseEnemy*>(current)) {
            WatchTarget(*enemy);
        }
        return;
    }
    Game::GameManager* run = Run();
    if (run == nullptr) {
        return;
    }
    // Read once: each read first sweeps the list of enemies gone meanwhile.
    const std::vector<Engine::Ref<BaseEnemy>>& enemies = run->GameData().Enemy();
    if (enemies.empty()) {
        return;
    }
    BaseEnemy* found = GetNearestEnemy(enemies, heroPos);
    // A boss wall and a boss still waiting for its meeting are not shot at (nor chased by the
    // summons, which follow this target).
    if (found != nullptr &&
        (!found->isReady || dynamic_cast<const Enemy::BossWallController*>(found) != nullptr)) {
        found = nullptr;
    }
    if (found != nullptr) {
        WatchTarget(*found);
    }
    ChangeAttackTarget(found);
}

void BaseHero::WatchTarget(BaseEnemy& target) {
    BaseEnemy* old = watchedTarget_.Get();
    if (old != nullptr && old != &target) {
        old->OnEnemyDeath.Remove(this, &BaseHero::OnTargetDead);
    }
    // The spawner empties a pooled enemy's death event when it hands the object out for a new
    // life, so the same object found again may no longer tell of its death: look every time.
    if (!target.OnEnemyDeath.Contains(this, &BaseHero::OnTargetDead)) {
        target.OnEnemyDeath.Add(this, &BaseHero::OnTargetDead);
    }
    watchedTarget_ = &target;
}

BaseEnemy* BaseHero::GetNearestEnemy(const std::vector<Engine::Ref<BaseEnemy>>& enemies,
                                     const glm::vec3& heroPos) {
    BaseEnemy* best = nullptr;
    float bestDistance = 0.0f;
    for (const Engine::Ref<BaseEnemy>& entry : enemies) {
        BaseEnemy* enemy = entry.Get();
        if (enemy == nullptr || enemy->CurrentHealth() <= 0) {
            continue;
        }
        const glm::vec3 offset = enemy->GetTransform().Position() - heroPos;
        if (offset.z < 0.0f) {
            continue;
        }
        const float distance = glm::dot(offset, offset);
        // The rival companion runs beside the hero; it is no one's target.
        if ((best == nullptr || distance < bestDistance) && !enemy->IsHeroCompanion()) {
            best = enemy;
            bestDistance = distance;
        }
    }
    return best;
}

void BaseHero::OnTargetDead(BaseEnemy* enemy) {
    if (enemy != nullptr) {
        enemy->OnEnemyDeath.Remove(this, &BaseHero::OnTargetDead);
    }
    if (watchedTarget_.Get() == enemy) {
        watchedTarget_ = nullptr;
    }
    attackTarget_ = nullptr;
    UpdateAttackTarget();
    // A dead enemy goes back to its pool whole: when none takes its place the summons are told,
    // or a sword still aimed at it would wait on its empty place for ever.
    if (attackTarget_.Get() == nullptr) {
        onAttackTargetChange.Invoke(nullptr);
    }
}

}  // namespace Quarn::Creature::Hero
