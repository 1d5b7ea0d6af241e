#include "app/autoplay/RunSight.h"

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyProjectile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/FlagGroupManager.h"
#include "run/GameManager.h"
#include "run/PlayData.h"
#include "run/flags/FlagBuffItem.h"
#include "run/formula/GameFormula.h"

namespace Quarn::Autoplay {

Steering::View RunSight::See(Game::GameManager& run, const glm::vec3& hero) {
    const Game::PlayData& data = run.GameData();
    enemies_.clear();
    shots_.clear();
    flags_.clear();
    // Each enemy keeps what it cast until it dies or is recycled, which takes its shots with
    // it, so the run's enemy list (asked once: asking drops the gone, so every entry lives)
    // reaches every shot in flight without a scene walk.
    const Steering::Reach reach(hero);
    for (const auto& entry : data.Enemy()) {
        const Creature::Enemy::BaseEnemy& enemy = *entry.Get();
        if (!enemy.IsDead()) {
            const glm::vec3 position = enemy.GetTransform().Position();
            if (reach.Holds(position)) {
                enemies_.push_back(position);
            }
        }
        for (const auto& cast : enemy.castObjList()) {
            const Engine::SceneObject* object = cast.Get();
            if (object == nullptr || !object->ActiveInHierarchy()) {
                continue;
            }
            if (const auto* shot = object->GetComponent<Creature::Enemy::EnemyProjectile>()) {
                shots_.push_back({shot->GetTransform().Position(), shot->velocity});
            }
        }
    }
    // The run's live gates hold their flags: no scene walk.
    for (const auto& group : data.Flag()) {
        for (const auto& entry : group->flags) {
            const Flag::FlagBuffItem* flag = entry.Get();
            if (flag != nullptr && flag->GetSceneObject().ActiveInHierarchy()) {
                flags_.push_back({flag->GetTransform().Position(), flag->BuffEntry().buffKey});
            }
        }
    }
    return {hero, run.Formula().GetPlayerSpeedForward(), enemies_, shots_, flags_};
}

}  // namespace Quarn::Autoplay
