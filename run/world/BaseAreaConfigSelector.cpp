// BaseAreaConfigSelector: candidate rows by kind, mode and level, and the weighted pick.
#include "run/world/BaseAreaConfigSelector.h"

#include "run/world/AreaWeightedDraw.h"

namespace Quarn::Game {

// Gives each node a base-area asset in one pass over the tree: first the fallback, then the asset
// of a row chosen from those matching the node's kind, mode and level. It reads BaseAreaType and
// Level, so both must be set beforehand.
void BaseAreaConfigSelector::Generate(AreaTree& tree, Main::GameMode mode) {
    const AreaSettingTables tables = Tables();
    for (std::vector<AreaNode>& layer : tree) {
        for (AreaNode& node : layer) {
            node.baseAreaConfig = tempConfig;
            const std::vector<const BaseAreaSetting*> candidates = RowsAtLevel(
                FindBaseAreaSettings(tables.BaseAreas(), node.BaseAreaType, mode), node.Level);
            if (candidates.empty()) {
                Engine::Log::Error("ERROR, {} no candidate, level {}", ToString(node.BaseAreaType),
                                   node.Level);
                continue;
            }
            // A lone candidate is taken without a draw, so its weight is not checked. Among
            // several, a weight of 0 is valid here.
            const BaseAreaSetting* chosen =
                candidates.size() == 1
                    ? candidates.front()
                    : DrawWeighted(
                          candidates, Rng(), [](float weight) { return weight >= 0.0f; },
                          "Weight < 0");
            if (chosen == nullptr) {
                continue;
            }
            // The fallback is replaced only when the row's name leads to an asset.
            if (AssetPtr asset = FindConfig(chosen->AreaConfigName)) {
                node.baseAreaConfig = std::move(asset);
            }
        }
    }
}

}  // namespace Quarn::Game
