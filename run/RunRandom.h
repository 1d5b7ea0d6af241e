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
    /// Restarts the sequence as if the source had been made with the seed; every
    /// RunSeededRandom starts its own sequence over too.
    static void Seed(std::uint64_t seed);
    /// A uniform float in [0, 1], both ends included.
    static float Draw() { return Source().Value(); }
    /// How many times Seed was called.
    static std::uint64_t Generation();
};

/// A fixed-seed source of its own, for content that lives as long as the program (a skill's
/// shared process, the enemies' skill choice), which starts over from its seed whenever the
/// run's source is seeded: a second seeded road in one program then repeats the first instead
/// of going on with the sequence the first left. Unseeded games never restart it. Main thread.
class RunSeededRandom {
public:
    explicit RunSeededRandom(std::uint64_t seed) : seed_(seed), random_(seed) {}
    Engine::Random& Get() {
        if (const std::uint64_t now = RunRandom::Generation(); now != generation_) {
            generation_ = now;
            random_.Seed(seed_);
        }
        return random_;
    }

private:
    std::uint64_t seed_;
    std::uint64_t generation_ = 0;
    Engine::Random random_;
};

}  // namespace Quarn::Game
