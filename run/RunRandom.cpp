// RunRandom: the run's seeded source.
#include "run/RunRandom.h"

#include <random>

namespace Quarn::Game {

namespace {

// Keeps the source and its seed count in function statics, built on first use, so start-up code
// elsewhere can already call them.
std::uint64_t& SeedCount() {
    static std::uint64_t count = 0;
    return count;
}

}  // namespace

Engine::Random& RunRandom::Source() {
    static Engine::Random source{std::random_device{}()};
    return source;
}

void RunRandom::Seed(std::uint64_t seed) {
    Source().Seed(seed);
    // Seeding with the same number again still counts, so every RunSeededRandom restarts then too.
    ++SeedCount();
}

std::uint64_t RunRandom::Generation() {
    return SeedCount();
}

}  // namespace Quarn::Game
