// EventTypeSelector: decides what happens at the end of every node of the area tree.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/vocab/GameMode.h"
#include "run/world/AreaNode.h"
#include "run/world/AreaSelectorBase.h"

namespace Quarn::Game {

/// One authored weight of an event type.
struct AreaTypeWeightData {
    EventType type = EventType::Undefined;
    std::int32_t weight = 0;
};

/// The first of the four selectors. Story chapters get fixed events on fixed layers (the first
/// boss, merchants, blacksmiths, level bosses and devils) and a level-dependent draw for the
/// rest; the daily challenges and the tower get their challenge events. On a stored or cached
/// tree the fixed layers are placed again and every other node keeps its type.
class EventTypeSelector : public AreaSelectorBase {
public:
    /// Authored weights; only GetRandomAreaType reads them, the generation does not.
    std::vector<AreaTypeWeightData> weightData;

    /// Gives every node of the tree its event type for the mode.
    void Generate(AreaTree& tree, Main::GameMode mode);
    /// The daily challenges: the first node gets the challenge's own event.
    void SetSingleNodeEvent(AreaTree& tree, Main::GameMode mode);
    /// The tower: every node gets Challenge_Main.
    void SetChallengeTowerEvent(AreaTree& tree);
    /// A weighted pick over weightData: a draw from 0 to the weight sum inclusive gives the type
    /// of the first entry whose running sum reaches it; Undefined without entries.
    EventType GetRandomAreaType();

private:
    void SetStoryEvents(AreaTree& tree);
    void SetNodeEventByLevel(AreaNode& node);
};

}  // namespace Quarn::Game
