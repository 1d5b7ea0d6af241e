// GoldItem: a coin that adds its share of an enemy's gold to the run's gold.
#include "run/items/GoldItem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "run/GameManager.h"

namespace Quarn::Game {

void GoldItem::Despawn() {
    if (!isActivate) {
        return;
    }
    BaseDropItem::Despawn();
    GameManager* run = gameManager.Get();
    if (!std::isfinite(value) || run == nullptr) {
        return;
    }
    // Half to even, as every whole number of the run's float formulas; a share beyond what
    // the gold can hold is held at its bound rather than wrapped.
    const double rounded = std::clamp(std::nearbyint(static_cast<double>(value)), -9.0e18, 9.0e18);
    const auto gold = static_cast<std::int64_t>(rounded);
    LongStat& total = run->m_PlayerData().InGameGold;
    total = total + gold;
}

}  // namespace Quarn::Game
