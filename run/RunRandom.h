// RunRandom: the one seeded random source of a run's draws.
#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace Quarn::Game {

/// The source every draw of a run takes from (crit rolls, gold, rewards), so that a test or a
/// benchmark that seeds it repeats the run exactly. Seeded from the device at first use; the
/// run manager does not reseed it, so draws go on across runs as one sequence. Main thread only.
class RunRandom {
public:
    static Engine::Random& Source();
    /// Restarts the sequence as if the source had been made with the seed.
    static void Seed(std::uint64_t seed) { Source().Seed(seed); }
    /// A uniform float in [0, 1], both ends included.
    static float Draw() { return Source().Value(); }
};

}  // namespace Quarn::Game
