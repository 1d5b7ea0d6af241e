// AreaTreeGenerator: builds the shape of the run's area tree for a mode.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "framework/vocab/GameMode.h"
#include "run/world/AreaNode.h"

namespace Quarn::Main {
class PlayState;
}  // namespace Quarn::Main

namespace Quarn::Game {

/// A scene component of the run that lays out the chapter as layers of area nodes: how many
/// layers, how wide each is, the nodes' ids and levels, and which nodes lead to which. The
/// selectors then give the nodes their events and content. The first GetMapTree builds the tree
/// and keeps it for the rest of the run scene (a restart in place gets the same tree back).
///
/// The builders take their inputs as arguments so the shapes can be made without an app root;
/// GenerateTree gathers the inputs (mode length, start level, tower best) from the app.
class AreaTreeGenerator : public Engine::Component {
public:
    /// The highest tower level.
    static constexpr std::int32_t CHALLENGE_TOWER_TOTAL_LEVEL = 200;

    /// The app root whose start pack gives a daily challenge's level, handed in by the run
    /// scene's builder (none: level 1).
    const Main::PlayState* app = nullptr;

    /// Story layer numbers that hold a single node (authored).
    std::vector<std::int32_t> LevelBossLayer;

    /// The run's tree: built by the first call for its mode and kept; every later call returns
    /// that same tree, whatever mode it is given.
    AreaTree& GetMapTree(Main::GameMode mode);
    /// A new tree for the mode: the single-node tree for the daily challenges, the tower tree
    /// for the tower, the story tree for every other mode.
    AreaTree GenerateTree(Main::GameMode mode) const;
    /// The width of a story layer (layer numbers from 1).
    std::int32_t GetNodeAmountInLevel(std::int32_t layer) const;
    /// The width of a story layer with those single-node layers: 1 on every fifth layer, on
    /// layers 1, 11, 21 ... and on the listed ones, else 2 on even and 3 on odd layers.
    static std::int32_t NodeAmountInLevel(std::int32_t layer,
                                          const std::vector<std::int32_t>& levelBossLayer);

    /// The story tree of modeLength layers (layer 1 alone when it is 1 or less).
    AreaTree BuildStoryTree(std::int32_t modeLength) const;
    /// The daily-challenge tree: one node "{start}_0" of level start.
    static AreaTree BuildSingleNodeTree(std::int32_t start);
    /// The tower tree: one layer per level from best + 1 to the top, each leading to the next;
    /// no layers when best is at the top or above.
    static AreaTree BuildTowerTree(std::int32_t best);

private:
    // The daily challenge's level of the app's start pack (1 without an app or a pack).
    std::int32_t StartLevel() const;

    std::optional<AreaTree> mapTree;
};

}  // namespace Quarn::Game
