// DamageColorManager: the colour of each damage source, shared by the floating numbers.
#pragma once

#include <vector>

#include "creatures/DamageOrigin.h"
#include "engine/render/Color.h"

namespace Quarn::UI {

struct DamageColor {
    Game::DamageOrigin origin = Game::DamageOrigin::Scroll_Other;
    Engine::Color color = Engine::Color::White();
};

/// The first row of the origin gives its colour; an origin without a row takes defaultColor.
struct DamageColorManager {
    Engine::Color defaultColor = Engine::Color::White();
    std::vector<DamageColor> damageColors;

    Engine::Color GetColor(Game::DamageOrigin origin) const;
};

}  // namespace Quarn::UI
