// BaseAreaTypeSelector: the layer bands and draws of the path kinds.
#include "run/world/BaseAreaTypeSelector.h"

namespace Quarn::Game {

// Sets every node to Normal first, which also clears kinds left from an earlier pass, then raises
// whole layers of story trees. Later steps override earlier ones, so their order matters.
void BaseAreaTypeSelector::Generate(AreaTree& tree, Main::GameMode mode) {
    const bool story = mode < Main::GameMode::Sub1 || mode > Main::GameMode::Main;
    Engine::Random& random = Rng();
    for (std::size_t k = 0; k < tree.size(); ++k) {
        std::vector<AreaNode>& layer = tree[k];
        for (AreaNode& node : layer) {
            node.BaseAreaType = BaseAreaType::Normal;
        }
        if (!story) {
            continue;
        }
        // k counts from 0, so this is layers 11 to 50. One draw decides for the whole layer, with
        // 40 of 100 values giving Mix.
        if (k >= 10 && k <= 49 && random.Range(0, 100) < 40) {
            for (AreaNode& node : layer) {
                node.BaseAreaType = BaseAreaType::Mix;
            }
        }
        const bool eliteBand = (k >= 30 && k <= 39) || (k >= 50 && k <= 59);
        // Hits layers 35, 40, 55 and 60, and replaces a Mix drawn just above.
        if (eliteBand && (k + 1) % 5 == 0) {
            for (AreaNode& node : layer) {
                node.BaseAreaType = BaseAreaType::Elite;
            }
        }
        if (k >= 50 && k <= 59 && random.Range(0, 100) < 30) {
            for (AreaNode& node : layer) {
                if (node.BaseAreaType == BaseAreaType::Normal) {
                    node.BaseAreaType = BaseAreaType::Elite;
                }
            }
        }
    }
}

}  // namespace Quarn::Game
