// WeightedPick: a draw of one entry by weight from a seeded source.
#include "framework/tables/WeightedPick.h"

#include <cmath>

#include "engine/core/Random.h"

namespace Quarn::Game {

namespace {

float Usable(float weight) {
    return std::isfinite(weight) && weight > 0.0f ? weight : 0.0f;
}

}  // namespace

std::optional<std::size_t> WeightedPick::Pick(const std::vector<float>& weights,
                                              Engine::Random& random) {
    double total = 0.0;
    for (float weight : weights) {
        total += Usable(weight);
    }
    if (!(total > 0.0)) {
        return std::nullopt;
    }
    // r in [0, total): the entry whose share of the line holds r wins.
    double r = random.NextDouble() * total;
    double running = 0.0;
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        float weight = Usable(weights[i]);
        if (weight <= 0.0f) {
            continue;
        }
        running += weight;
        last = i;
        if (r < running) {
            return i;
        }
    }
    // Rounding can leave r a hair above the last running sum; the last entry then owns it.
    return last;
}

}  // namespace Quarn::Game
