// DropExpItem: an experience orb that gives its experience to the run's level.
#include "run/items/DropExpItem.h"

#include "run/exp/ExpManager.h"

namespace Quarn::Game {

void DropExpItem::Despawn() {
    if (!isActivate) {
        return;
    }
    BaseDropItem::Despawn();
    if (ExpManager* exp = ExpManager::Instance()) {
        exp->GetExp.Invoke(value);
    }
}

}  // namespace Quarn::Game
