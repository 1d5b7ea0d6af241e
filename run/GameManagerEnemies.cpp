// GameManager: what the run does with the enemies and flag groups its spawners make, and with
// each enemy's death.
#include <algorithm>

#include "creatures/enemy/BaseEnemy.h"
#include "framework/analytics/LogManager.h"
#include "framework/save/GameSave.h"
#include "run/FlagGroupManager.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::Game {

void GameManager::OnGenerateNewEnemy(BaseEnemy* enemy) {
    OnGenerateEnemy.Invoke(enemy);
    if (enemy != nullptr) {
        enemy->OnEnemyDeath.Add(this, &GameManager::Enemy_OnEnemyDeath);
    }
}

void GameManager::OnGenerateFlag(FlagGroupManager* flag) {
    m_gameData->AddFlag(flag);
}

void GameManager::Enemy_OnEnemyDeath(BaseEnemy* enemy) {
    if (enemy == nullptr) {
        return;
    }
    const WorldGenerator* generator = m_WorldGenerator.Get();
    if (enemy->EnemyType() == Quarn::Enemy::EnemyType::LevelBoss && generator != nullptr &&
        generator->IsFinalNode()) {
        return;  // the chapter's last boss drops nothing
    }
    if (enemy->IsBoss() && m_saveData != nullptr) {
        auto& log = m_saveData->LifetimeLog;
        if (std::find(log.begin(), log.end(), "FirstBoss") == log.end()) {
            Log::LogManager::Instance()->LogCustomEvent(Log::CustomEventID::FirstBoss);
            log.emplace_back("FirstBoss");
        }
    }
    if (ItemManager* items = m_ItemManager.Get()) {
        items->DropKillItems(*enemy);
    }
}

}  // namespace Quarn::Game
