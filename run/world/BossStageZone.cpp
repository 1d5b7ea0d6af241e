#include "run/world/BossStageZone.h"

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "run/GameManager.h"

namespace Quarn::Game {

namespace {

bool IsHero(Engine::Collider& other) {
    return other.GetSceneObject().GetComponent<BaseHero>() != nullptr;
}

bool IsAreaBoss(Enemy::EnemyType type) {
    return Enemy::IsSmallBossType(type) || Enemy::IsBigBossType(type);
}

}  // namespace

float BossStageZoneSetting::GetStopDist(const Creature::CreatureConfig* bossConfig) const {
    for (const ZoneData& data : stageZoneData) {
        if (data.bossConfig.get() == bossConfig) {
            return data.heroStopDist;
        }
    }
    return defaultDist;
}

void BossStageZone::OnTriggerEnter(Engine::Collider& other) {
    if (!IsHero(other) || !GameManager::IsExist()) {
        return;
    }
    GameManager* run = GameManager::Instance();
    BaseEnemy* boss = nullptr;
    for (const auto& entry : run->GameData().Enemy()) {
        BaseEnemy* enemy = entry.Get();
        // The type is read raw: a live enemy from the spawner always has one.
        if (enemy != nullptr && enemy->AreaID == areaIdx && !enemy->IsDead() &&
            IsAreaBoss(enemy->EnemyType())) {
            boss = enemy;
            break;
        }
    }
    run->OnBigBossMeet.Invoke(boss);
}

}  // namespace Quarn::Game
