// AreaNode: one node of the run's area tree.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/tables/GameEventConfigs.h"
#include "run/BaseAreaType.h"
#include "run/world/AreaInteractItem.h"
#include "run/world/EventInteractItem.h"
#include "run/world/EventType.h"

namespace Quarn::Game {

/// One area node: the kind of its path, its event, its level and id, the content assets the
/// selectors chose, and the ids of the next layer's nodes it leads to. The tree and its nodes
/// go into the in-run record, so the public members are its fields, in their stored order.
class AreaNode {
public:
    /// A node of a level with an id ("{layer}_{index}" in a story tree, "{level}_0" elsewhere),
    /// without links, with an undefined event and a normal path.
    AreaNode(std::int32_t level, std::string id) : Level(level), ID(std::move(id)) {}

    Game::EventType EventType = Game::EventType::Undefined;
    Game::BaseAreaType BaseAreaType = Game::BaseAreaType::Normal;
    std::int32_t Level = 0;
    std::string ID;
    std::shared_ptr<const AreaInteractItem> baseAreaConfig;
    std::shared_ptr<const EventInteractItem> eventConfig;
    std::vector<std::string> NextNodeIDList;

    /// Keeps the event row chosen for the node (a copy: rows of a reloaded table stay valid).
    void AttachEventData(const GameEventSetting& setting) { eventSetting_ = setting; }
    /// Forgets the chosen event row (a new selection that found none).
    void ClearEventData() { eventSetting_.reset(); }
    /// The event row chosen for the node, or none.
    const GameEventSetting* EventSettingData() const {
        return eventSetting_ ? &*eventSetting_ : nullptr;
    }

private:
    std::optional<GameEventSetting> eventSetting_;
};

/// The area tree: layers in order, each a list of nodes in index order.
using AreaTree = std::vector<std::vector<AreaNode>>;

}  // namespace Quarn::Game
