// LoadingIconSpinner: the chasing dots of the loading icon.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
}

namespace Quarn::Main {

/// Lights a ring of dots one after another, on real time so it moves while the game is
/// paused. Each dot fades from full to dim over one turn.
class LoadingIconSpinner : public Engine::Component {
public:
    /// The dots, in the order they light up.
    std::vector<Engine::Ref<Engine::Image>> dots;
    /// Seconds per turn.
    float period = 1.0f;
    /// Alpha of the dimmest dot.
    float minAlpha = 0.15f;

    void OnUpdate() override;
};

}  // namespace Quarn::Main
