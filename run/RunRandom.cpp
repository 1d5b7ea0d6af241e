// RunRandom: the run's seeded source.
#include "run/RunRandom.h"

#include <random>

namespace Quarn::Game {

Engine::Random& RunRandom::Source() {
    static Engine::Random source{std::random_device{}()};
    return source;
}

}  // namespace Quarn::Game
