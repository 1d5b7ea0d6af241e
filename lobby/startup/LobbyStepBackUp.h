// LobbyStepBackUp: backs the save up to the game server when the last backup is old.
#pragma once

#include <cstdint>
#include <string>

#include "lobby/startup/LobbyStepBase.h"

namespace Quarn::Common {
class GameSave;
}

namespace Quarn::Lobby {

/// When the last accepted backup is more than 18 hours old, uploads the plain save text and
/// tells the operators about currencies above their thresholds. The backup time moves on only
/// when the server has accepted the upload, so a refused or lost upload is tried again at the
/// next lobby entry.
class LobbyStepBackUp : public LobbyStepBase {
public:
    static constexpr std::int64_t kBackupInterval = 64800;

    Engine::Task<void> Execute(Engine::CancellationToken token) override;
    const char* Name() const override { return "LobbyStepBackUp"; }

    /// The lines of the currencies above their thresholds (empty when none is).
    static std::string ThresholdReport(const Common::GameSave& save);
};

}  // namespace Quarn::Lobby
