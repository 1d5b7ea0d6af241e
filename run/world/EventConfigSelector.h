// EventConfigSelector: picks every node's event asset and event row.
#pragma once

#include <vector>

#include "framework/vocab/GameMode.h"
#include "run/world/AreaConfigCatalog.h"
#include "run/world/AreaNode.h"

namespace Quarn::Game {

/// The second of the four selectors. For each node it takes the event rows of the node's type
/// in the mode that cover the node's level, draws one by weight, and gives the node the row and
/// the row's asset. A node without a usable row keeps the fallback asset and has no row; the
/// reason is logged, and selection never stops.
class EventConfigSelector : public AreaConfigCatalog<EventInteractItem> {
public:
    /// Chooses over the tree for the mode.
    void Generate(AreaTree& tree, Main::GameMode mode);
    /// The candidate rows of an event type in a mode, or none (logged).
    const std::vector<GameEventSetting>* GetCompatibilityEvent(EventType eventType,
                                                               Main::GameMode gameMode);
};

}  // namespace Quarn::Game
