// BossArea: whether a boss met belongs to an area whose boss this run has already beaten.
#include "run_ui/hud/BossArea.h"

#include <algorithm>

#include "creatures/enemy/BaseEnemy.h"
#include "run/GameManager.h"

namespace Quarn::UI {

bool IsBeatenBoss(const Game::BaseEnemy* enemy) {
    Game::GameManager* run = Game::GameManager::Instance();
    if (run == nullptr || enemy == nullptr) {
        return false;
    }
    const auto& beaten = run->GameData().BeatBossRecord();
    return beaten != nullptr &&
           std::find(beaten->begin(), beaten->end(), enemy->AreaID) != beaten->end();
}

}  // namespace Quarn::UI
