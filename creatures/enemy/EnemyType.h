// EnemyType: the kinds of enemy a spawn is made as.
#pragma once

namespace Quarn::Enemy {

/// The kind of a spawned enemy. It routes the enemy's death to the run's boss events, decides
/// whether a big boss waits to be met, and drops, experience and several scrolls read it. The
/// values are stable: authored data stores them as integers.
enum class EnemyType {
    Undefined = -1,
    NormalEnemy = 0,
    NormalBoss = 1,
    EliteBoss = 2,
    AncientBoss = 3,
    LevelBoss = 4,
    Chest = 5,
    Challenge = 6,
    ChallengeElite = 7,
    Invincible = 8,
};

/// Every kind of boss: the small, the big and the tower's.
constexpr bool IsBossType(EnemyType type) {
    switch (type) {
        case EnemyType::NormalBoss:
        case EnemyType::EliteBoss:
        case EnemyType::AncientBoss:
        case EnemyType::LevelBoss:
        case EnemyType::Challenge:
        case EnemyType::ChallengeElite:
            return true;
        default:
            return false;
    }
}

/// The big bosses wait, not ready, until the hero meets the boss of their area.
constexpr bool IsBigBossType(EnemyType type) {
    return type == EnemyType::AncientBoss || type == EnemyType::LevelBoss;
}

/// The small bosses.
constexpr bool IsSmallBossType(EnemyType type) {
    return type == EnemyType::NormalBoss || type == EnemyType::EliteBoss;
}

/// The tower's bosses.
constexpr bool IsChallengeBossType(EnemyType type) {
    return type == EnemyType::Challenge || type == EnemyType::ChallengeElite;
}

}  // namespace Quarn::Enemy
