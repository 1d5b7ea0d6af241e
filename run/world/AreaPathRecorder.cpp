// AreaPathRecorder: appending, resetting and restoring the travelled path.
#include "run/world/AreaPathRecorder.h"

#include "run/GameManager.h"

namespace Quarn::Game {

void AreaPathRecorder::OnStart() {
    if (GameManager* run = gameManager.Get()) {
        run->OnGameRestart.Add(this, &AreaPathRecorder::OnReset);
    }
}

void AreaPathRecorder::OnDestroy() {
    // Removes the same object and method pair that OnStart added; without a run there is nothing
    // to detach from.
    if (GameManager* run = gameManager.Get()) {
        run->OnGameRestart.Remove(this, &AreaPathRecorder::OnReset);
    }
}

void AreaPathRecorder::OnReset() {
    traveledNodeList.clear();
}

void AreaPathRecorder::OnRecordTravelNode(const std::string& nodeID, std::int32_t /*level*/) {
    traveledNodeList.push_back(nodeID);
}

void AreaPathRecorder::InitRecordNode(const std::vector<std::string>& nodeIDs) {
    // Copies the ids over whatever was recorded. Init empties the list, so a resumed path has to
    // be put in after it.
    traveledNodeList = nodeIDs;
}

}  // namespace Quarn::Game
