// BossArea: whether a boss met belongs to an area whose boss this run has already beaten.
#pragma once

#include "run/RunForward.h"

namespace Quarn::UI {

/// True when the running run's beaten-boss list holds the enemy's area (a resumed run meets
/// such a boss again and no boss fight starts); false without a run or an enemy.
bool IsBeatenBoss(const Game::BaseEnemy* enemy);

}  // namespace Quarn::UI
