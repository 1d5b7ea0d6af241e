// EnemyType: the kinds of enemy the run tells apart for drops, bosses and scrolls.
#pragma once

namespace Quarn::Enemy {

// First version: only what the run manager reads so far.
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

}  // namespace Quarn::Enemy
