// AreaTreeRecord: the run's area tree as the in-run record stores it, and back.
#include "run/world/AreaTreeRecord.h"

namespace Quarn::Game {

// Copies the stored layers into fresh nodes in the same order, so the links, which name nodes by
// id, still match.
AreaTree AreaTreeFromRecord(const std::vector<std::vector<Save::AreaNodeSavedData>>& layers) {
    AreaTree tree;
    tree.reserve(layers.size());
    for (const auto& storedLayer : layers) {
        std::vector<AreaNode>& layer = tree.emplace_back();
        layer.reserve(storedLayer.size());
        for (const Save::AreaNodeSavedData& stored : storedLayer) {
            // A stored node without an id gets an empty one.
            AreaNode& node = layer.emplace_back(stored.Level, stored.ID.value_or(""));
            // The stored kinds are plain casts, with no check that the value is a named one.
            node.EventType = static_cast<Game::EventType>(stored.EventType);
            node.BaseAreaType = static_cast<Game::BaseAreaType>(stored.BaseAreaType);
            node.NextNodeIDList = stored.NextNodeIDList.value_or(std::vector<std::string>{});
        }
    }
    return tree;
}

}  // namespace Quarn::Game
