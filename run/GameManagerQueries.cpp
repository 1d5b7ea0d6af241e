// GameManager's queries of the level being played and its enemies.
#include <cmath>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/core/Random.h"
#include "run/GameManager.h"
#include "run/ItemManager.h"

namespace Quarn::Game {

// First version: one level, whose difficulty is the level; the flag table is not read yet.
int GameManager::GetCurrentLevel() const {
    return 1;
}

float GameManager::GetCurrentDifficulty() const {
    return static_cast<float>(GetCurrentLevel());
}

float GameManager::GetMonsterGold(Quarn::Enemy::EnemyType type) const {
    using Quarn::Enemy::EnemyType;
    static Engine::Random source(0x601d);
    int from = 5;
    int to = 15;
    switch (type) {
        case EnemyType::NormalBoss:
            from = 40, to = 60;
            break;
        case EnemyType::EliteBoss:
            from = 70, to = 90;
            break;
        case EnemyType::AncientBoss:
        case EnemyType::Chest:
            from = 50, to = 70;
            break;
        case EnemyType::LevelBoss:
            from = 90, to = 110;
            break;
        default:
            break;
    }
    const int r = source.Range(from, to);
    return static_cast<float>(r) * 3.0f * std::sqrt(GetCurrentDifficulty()) *
           playerData_->ExtraGoldMulti;
}

float GameManager::GetFlagMulti(const std::string& /*abilityName*/, float flagBase) const {
    return flagBase;
}

void GameManager::OnGenerateNewEnemy(BaseEnemy* enemy) {
    OnGenerateEnemy.Invoke(enemy);
    enemy->OnEnemyDeath.Add(this, &GameManager::Enemy_OnEnemyDeath);
}

void GameManager::Enemy_OnEnemyDeath(BaseEnemy* enemy) {
    if (ItemManager* items = m_ItemManager.Get()) {
        items->DropKillItems(*enemy);
    }
}

}  // namespace Quarn::Game
