// DamageColorManager: the colour of each damage source, shared by the floating numbers.
#include "run_ui/DamageColorManager.h"

namespace Quarn::UI {

Engine::Color DamageColorManager::GetColor(Game::DamageOrigin origin) const {
    for (const DamageColor& row : damageColors) {
        if (row.origin == origin) {
            return row.color;
        }
    }
    return defaultColor;
}

}  // namespace Quarn::UI
