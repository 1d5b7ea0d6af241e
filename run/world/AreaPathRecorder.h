// AreaPathRecorder: the ids of the area nodes the run has entered, in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/singletons/InSceneSingleton.h"
#include "run/RunForward.h"

namespace Quarn::Game {

/// A per-scene manager of the run that records the travelled path: the id of every node the
/// world generator builds, the first included. The in-run record stores the list and the map
/// panel takes its last entry as the current node. Emptied on a restart, replaced on a resume.
///
/// At a restart the world is rebuilt before the restart event is raised, so the list of a
/// restarted run begins with the second node it builds; that order is kept as the run manager
/// and the record writer expect it.
class AreaPathRecorder : public Framework::InSceneSingleton<AreaPathRecorder> {
public:
    /// Empties the list and records every node the handler (the world generator) starts to
    /// build from now on, through its OnStartCreateAreaNode (node id, level).
    template <class Handler>
    void Init(Handler& handler) {
        traveledNodeList.clear();
        handler.OnStartCreateAreaNode.Add(this, &AreaPathRecorder::OnRecordTravelNode);
    }
    /// Empties the list (the run restarts).
    void OnReset();
    /// Appends the id of a node being built.
    void OnRecordTravelNode(const std::string& nodeID, std::int32_t level);
    /// Replaces the list by the ids of a stored run (resuming).
    void InitRecordNode(const std::vector<std::string>& nodeIDs);
    /// The list itself, in building order (the record writer stores it as it is).
    std::vector<std::string>& TraveledNodeIDList() { return traveledNodeList; }

    /// The run whose restart empties the list, handed in by the run scene.
    Engine::Ref<GameManager> gameManager;

    /// Listens for the restart of the run, when it was handed one.
    void OnStart() override;
    /// Stops listening for the restart.
    void OnDestroy() override;

private:
    std::vector<std::string> traveledNodeList;
};

}  // namespace Quarn::Game
