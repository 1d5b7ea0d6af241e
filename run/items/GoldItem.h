// GoldItem: a coin that adds its share of an enemy's gold to the run's gold.
#pragma once

#include "run/items/BaseDropItem.h"

namespace Quarn::Game {

/// Collecting it adds its value, rounded half to even, to the hero sheet's InGameGold.
class GoldItem : public BaseDropItem {
public:
    void Despawn() override;
};

}  // namespace Quarn::Game
