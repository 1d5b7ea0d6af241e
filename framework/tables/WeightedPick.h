// WeightedPick: a draw of one entry by weight from a seeded source.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace Engine {
class Random;
}

namespace Quarn::Game {

/// The weighted draw of the tables' prize, trade and goods rows: an entry's chance is its
/// weight over the sum of the weights. Weights of 0 or below (and non-finite ones) never win.
/// When no weight is above 0 there is nothing to draw from, and the draw gives none instead of
/// an index past the list.
class WeightedPick {
public:
    /// The drawn index, or none when no weight is above 0.
    static std::optional<std::size_t> Pick(const std::vector<float>& weights,
                                           Engine::Random& random);
};

}  // namespace Quarn::Game
