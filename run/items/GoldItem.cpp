// GoldItem: a coin that adds its share of an enemy's gold to the run's gold.
#include "run/items/GoldItem.h"

#include <cmath>
#include <cstdint>

#include "run/GameManager.h"

namespace Quarn::Game {

void GoldItem::Despawn() {
    if (!isActivate) {
        return;
    }
    BaseDropItem::Despawn();
    if (!std::isfinite(value) || !GameManager::IsExist()) {
        return;
    }
    // Half to even, as every whole number of the run's float formulas.
    const auto gold = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(value)));
    LongStat& total = GameManager::Instance()->m_PlayerData().InGameGold;
    total = total + gold;
}

}  // namespace Quarn::Game
