// WorldGenerator: builds the chapter's area tree and the area being played.
#pragma once

#include <memory>
#include <string>

#include "app/MainManager.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/vocab/GameMode.h"
#include "run/world/AreaNode.h"

namespace Quarn::Framework {
struct RawJson;
}  // namespace Quarn::Framework

namespace Quarn::Game {

// First version: only what the run manager calls so far. It builds a one-node tree at the
// start level (the start pack's, when it gives one), so that a run starts and ends without the
// real world.
class WorldGenerator : public Engine::Component {
public:
    /// Raised before a node's areas are built (node id, level).
    Engine::Event<const std::string&, int> OnStartCreateAreaNode;
    /// Raised after a node's event and branch areas are built (node, built as a first node).
    Engine::Event<AreaNode*, bool> OnEndCreateAreaNode;

    /// The level of the node being played, and the run's first level.
    int curLevel = 1;
    int startLevel = 1;
    /// The node being played, or null before the first generation.
    std::shared_ptr<AreaNode> curAreaNode;

    /// Builds the world: from a stored tree and node id when resuming, else a new tree.
    virtual void Generate(const AreaTree* mapTree, const std::string& areaId,
                          Main::GameMode /*mode*/) {
        areaTree = mapTree != nullptr ? *mapTree : AreaTree{};
        if (Main::MainManager::IsExist() && Main::MainManager::Instance()->GameStartPack() &&
            Main::MainManager::Instance()->GameStartPack()->StartLevel() > 0) {
            startLevel = Main::MainManager::Instance()->GameStartPack()->StartLevel();
        }
        curLevel = startLevel;
        curAreaNode = std::make_shared<AreaNode>(curLevel, areaId.empty() ? "1_0" : areaId);
    }
    /// The run's area tree (the stored one of a resumed run; empty here otherwise).
    AreaTree& Map() { return areaTree; }
    /// Back to the state before the first generation of a run.
    virtual void OnInit() {
        curLevel = startLevel;
        curAreaNode.reset();
    }
    /// Whether the node being played is the chapter's last.
    virtual bool IsFinalNode() const {
        return curAreaNode == nullptr || curAreaNode->NextNodeIDList.empty();
    }
    /// The difficulty factor of a daily challenge's level.
    virtual float GetDailyChallengeDifficulty(Main::GameMode /*mode*/, int level) const {
        return static_cast<float>(level);
    }

private:
    AreaTree areaTree;
};

}  // namespace Quarn::Game
