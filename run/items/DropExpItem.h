// DropExpItem: an experience orb that gives its experience to the run's level.
#pragma once

#include "run/items/BaseDropItem.h"

namespace Quarn::Game {

/// Collecting it raises ExpManager's GetExp with its unrounded value; without a listener the
/// experience is lost.
class DropExpItem : public BaseDropItem {
public:
    void Despawn() override;
};

}  // namespace Quarn::Game
