#include "run/world/BossStageZone.h"

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "run/GameManager.h"

namespace Quarn::Game {

namespace {

// The run of the hero that touched the zone; null for anything else.
GameManager* HeroRun(Engine::Collider& other) {
    const BaseHero* hero = other.GetSceneObject().GetComponent<BaseHero>();
    return hero != nullptr ? hero->Run() : nullptr;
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
    GameManager* run = HeroRun(other);
    if (run == nullptr) {
        return;
    }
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
