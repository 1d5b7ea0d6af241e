// EventConfigSelector: candidate rows by type, mode and level, and the weighted pick.
#include "run/world/EventConfigSelector.h"

#include "engine/core/Log.h"
#include "run/world/AreaWeightedDraw.h"

namespace Quarn::Game {

// Resets each node to the fallback asset and no event row, then tries to replace both from the
// rows matching its event type, mode and level. EventType must already be decided, since it
// selects the candidate rows.
void EventConfigSelector::Generate(AreaTree& tree, Main::GameMode mode) {
    for (std::vector<AreaNode>& layer : tree) {
        for (AreaNode& node : layer) {
            node.eventConfig = tempConfig;
            // Clearing first keeps a node that finds no row from holding on to one attached
            // earlier.
            node.ClearEventData();
            const std::vector<const GameEventSetting*> candidates =
                RowsAtLevel(GetCompatibilityEvent(node.EventType, mode), node.Level);
            if (candidates.empty()) {
                Engine::Log::Error("ERROR, {} no candidate", ToString(node.EventType));
                continue;
            }
            // A lone candidate skips the draw and the weight check. Among several, a weight of 0
            // is invalid and logged.
            const GameEventSetting* chosen =
                candidates.size() == 1
                    ? candidates.front()
                    : DrawWeighted(
                          candidates, Rng(), [](float weight) { return weight > 0.0f; }, "???");
            if (chosen == nullptr) {
                continue;
            }
            // The asset and the row are set together, so a row whose asset is not found is not
            // attached.
            if (AssetPtr asset = FindConfig(chosen->AreaConfigName)) {
                node.eventConfig = std::move(asset);
                node.AttachEventData(*chosen);
            }
        }
    }
}

const std::vector<GameEventSetting>* EventConfigSelector::GetCompatibilityEvent(
    EventType eventType, Main::GameMode gameMode) {
    return FindCompatibleEvents(Tables().Events(), eventType, gameMode);
}

}  // namespace Quarn::Game
