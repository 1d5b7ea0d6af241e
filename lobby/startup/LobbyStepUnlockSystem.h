// LobbyStepUnlockSystem: queues the systems whose distance the player has reached.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lobby/startup/LobbyStepBase.h"
#include "lobby/unlock/UnlockSys.h"

namespace Quarn::Lobby {

/// Queues ("UnlockSysQueue") every system not recorded open whose chapter's best distance has
/// been reached, in table order; recording it belongs to the unlocker, so a system reached but
/// not yet shown is queued again at the next entry.
class LobbyStepUnlockSystem : public LobbyStepBase {
public:
    struct Condition {
        UnlockSys system;
        int chapter;
        int distance;
    };

    LobbyStepUnlockSystem();
    Engine::Task<void> Execute(Engine::CancellationToken token) override;
    const char* Name() const override { return "LobbyStepUnlockSystem"; }

    /// The mode whose best score a chapter number compares: 1 "Normal", 2 "Hard", 3 "Hell",
    /// any other n "C{n}".
    static std::string ModeNameOf(int chapter);
    const std::vector<Condition>& Conditions() const { return unlockLevelConditions; }
    /// The best score that opens the system: its distance, or the chapter's number of levels
    /// when the distance lies beyond them.
    static int DistanceToReach(const Condition& condition);

private:
    std::vector<Condition> unlockLevelConditions;
};

}  // namespace Quarn::Lobby
