// AreaTreeGenerator: the layer widths, ids and links of the area tree.
#include "run/world/AreaTreeGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "framework/config/ResourcesManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/GameModeSetting.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"

namespace Quarn::Game {

namespace {

// The link lists refer to nodes by this text, so ids and links must both be built here to match.
std::string NodeId(std::int32_t first, std::int32_t second) {
    return std::to_string(first) + "_" + std::to_string(second);
}

bool IsDailyChallenge(Main::GameMode mode) {
    return mode >= Main::GameMode::Sub1 && mode <= Main::GameMode::Sub4;
}

// Links every node of from to the nodes of to that cover the same share of the lane: node i of
// P nodes reaches from floor(i / P * N) to ceil((i + 1) / P * N) - 1 of N nodes.
void Link(std::vector<AreaNode>& from, const std::vector<AreaNode>& to) {
    // Doubles keep the fraction that integer division would drop. From 2 nodes to 3, node 0 covers
    // 0 to 1.5 and links to 0 and 1, node 1 covers 1.5 to 3 and links to 1 and 2, so the middle
    // node is reached from both. A single node links to the whole next layer.
    const double count = static_cast<double>(from.size());
    const double next = static_cast<double>(to.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        const auto first = static_cast<std::int64_t>(static_cast<double>(i) / count * next);
        const auto last =
            static_cast<std::int64_t>(std::ceil(static_cast<double>(i + 1) / count * next)) - 1;
        // The bounds keep j a valid index of to even if rounding pushes first or last past an
        // edge.
        for (std::int64_t j = std::max<std::int64_t>(first, 0);
             j <= last && j < static_cast<std::int64_t>(to.size()); ++j) {
            from[i].NextNodeIDList.push_back(to[static_cast<std::size_t>(j)].ID);
        }
    }
}

// The story chapter's number of layers from the authored mode list; 0 (layer 1 alone) when the
// mode has no entry, which the authored data is expected never to allow.
std::int32_t ModeLength(Main::GameMode mode) {
    // Instance is asked for only once the manager is known to exist; each later step passes a null
    // on, so every gap ends in the one error below.
    const Res::ResourcesManager* resources =
        Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance() : nullptr;
    const Main::GameModeSetting* setting =
        resources != nullptr ? resources->GameModeSetting() : nullptr;
    const Main::GameModeData* data = setting != nullptr ? setting->GetModeData(mode) : nullptr;
    if (data == nullptr) {
        Engine::Log::Error("AreaTreeGenerator: mode {} has no mode data, one layer is built",
                           Main::ToString(mode));
        return 0;
    }
    return data->modeLength;
}

std::int32_t TowerBest() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // Without a save or a "Main" score the best is 0, so the tower starts at level 1.
    return save != nullptr ? save->StageBestScore.GetValueOrDefault("Main", 0) : 0;
}

}  // namespace

std::int32_t AreaTreeGenerator::StartLevel() const {
    if (app == nullptr) {
        return 1;
    }
    const auto& pack = app->GameStartPack();
    return pack ? pack->StartLevel() : 1;
}

AreaTree& AreaTreeGenerator::GetMapTree(Main::GameMode mode) {
    // mapTree is never reassigned after this, so the returned reference stays valid as long as the
    // component, and changes made through it are seen by later callers.
    if (!mapTree) {
        mapTree = GenerateTree(mode);
    }
    return *mapTree;
}

AreaTree AreaTreeGenerator::GenerateTree(Main::GameMode mode) const {
    if (IsDailyChallenge(mode)) {
        return BuildSingleNodeTree(StartLevel());
    }
    if (mode == Main::GameMode::Main) {
        return BuildTowerTree(TowerBest());
    }
    return BuildStoryTree(ModeLength(mode));
}

std::int32_t AreaTreeGenerator::GetNodeAmountInLevel(std::int32_t layer) const {
    return NodeAmountInLevel(layer, LevelBossLayer);
}

std::int32_t AreaTreeGenerator::NodeAmountInLevel(std::int32_t layer,
                                                  const std::vector<std::int32_t>& levelBossLayer) {
    // These tests come before the parity rule and override it: layers 10, 11 and 15 are 1 wide,
    // while 12 gets 2 and 13 gets 3, unless listed.
    if (layer % 5 == 0 || layer % 10 == 1 ||
        std::find(levelBossLayer.begin(), levelBossLayer.end(), layer) != levelBossLayer.end()) {
        return 1;
    }
    return layer % 2 == 0 ? 2 : 3;
}

AreaTree AreaTreeGenerator::BuildStoryTree(std::int32_t modeLength) const {
    AreaTree tree;
    // Layer 1 is added outside the loop so that tree.back() always has a layer to link from.
    tree.push_back({AreaNode(1, NodeId(1, 0))});
    for (std::int32_t layer = 2; layer <= modeLength; ++layer) {
        std::vector<AreaNode> nodes;
        const std::int32_t width = GetNodeAmountInLevel(layer);
        for (std::int32_t i = 0; i < width; ++i) {
            nodes.emplace_back(layer, NodeId(layer, i));
        }
        // Linking must come before the push: tree.back() is still the previous layer, and nodes is
        // moved away afterwards. Only ids are stored, so growth of the tree breaks no link.
        Link(tree.back(), nodes);
        tree.push_back(std::move(nodes));
    }
    return tree;
}

AreaTree AreaTreeGenerator::BuildSingleNodeTree(std::int32_t start) {
    // The id carries the level, not the position: start 7 gives "7_0" although it is the tree's
    // first layer.
    return {{AreaNode(start, NodeId(start, 0))}};
}

AreaTree AreaTreeGenerator::BuildTowerTree(std::int32_t best) {
    AreaTree tree;
    // A negative best counts as 0. Best 198 gives levels 199 and 200; best 200 gives an empty
    // tree, so a caller must not assume a first layer. Layer position 0 holds level best + 1, not
    // level 1.
    for (std::int32_t level = std::max(best, 0) + 1; level <= CHALLENGE_TOWER_TOTAL_LEVEL;
         ++level) {
        AreaNode node(level, NodeId(level, 0));
        // The next id is written before its node exists, which holds because the loop goes on to
        // build it; the top level gets no link, as no node would follow.
        if (level < CHALLENGE_TOWER_TOTAL_LEVEL) {
            node.NextNodeIDList.push_back(NodeId(level + 1, 0));
        }
        tree.push_back({std::move(node)});
    }
    return tree;
}

}  // namespace Quarn::Game
