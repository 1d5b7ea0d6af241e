/*
 * Derives each dot's alpha from the unscaled clock alone, so no phase is stored between updates
 * and a late frame cannot make the ring drift.
 */
#include "framework/loading/LoadingIconSpinner.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace Quarn::Main {

void LoadingIconSpinner::OnUpdate() {
    if (dots.empty() || period <= 0.0f) {
        return;
    }
    const double turns = GetWorld().GetTime().unscaledTime / static_cast<double>(period);
    const double head = (turns - std::floor(turns)) * static_cast<double>(dots.size());
    for (std::size_t i = 0; i < dots.size(); ++i) {
        Engine::Image* dot = dots[i].Get();
        if (dot == nullptr) {
            continue;
        }
        // How far behind the lit head this dot is, as a fraction of the ring.
        double behind = (head - static_cast<double>(i)) / static_cast<double>(dots.size());
        // Wraps a dot ahead of the head into the previous turn: with 8 dots, head 2 and i 6, -0.5
        // becomes 0.5, which gives alpha 0.575 at the default minAlpha.
        behind -= std::floor(behind);
        Engine::Color color = dot->GetColor();
        color.a = minAlpha + (1.0f - minAlpha) * static_cast<float>(1.0 - behind);
        dot->SetColor(color);
    }
}

}  // namespace Quarn::Main
