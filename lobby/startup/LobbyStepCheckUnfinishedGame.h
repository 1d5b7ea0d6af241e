// LobbyStepCheckUnfinishedGame: offers to resume the run the player left unfinished.
#pragma once

#include "lobby/startup/LobbyStepBase.h"

namespace Quarn::Main {
class PlayState;
}

namespace Quarn::Lobby {

/// When the save holds an in-run record, asks whether to resume it: "Yes" starts the run from
/// the record (the run scene then replaces the lobby), "No" drops the record and writes the save
/// at once, so a later start offers nothing. Either answer counts once, however often pressed.
/// The run is resumed on, and the choice cleared from, the app root it is handed (none: "Yes"
/// starts nothing, with a console error).
class LobbyStepCheckUnfinishedGame : public LobbyStepBase {
public:
    explicit LobbyStepCheckUnfinishedGame(Main::PlayState* app) : app_(app) {}

    Engine::Task<void> Execute(Engine::CancellationToken token) override;
    const char* Name() const override { return "LobbyStepCheckUnfinishedGame"; }

    /// Resumes the recorded run.
    void Confirm();
    /// Drops the recorded run.
    void Cancel();
    bool IsOpen() const { return isOpen; }
    /// Whether the player chose to resume (the run scene is on its way).
    bool Resumed() const { return resumed; }

private:
    Main::PlayState* app_;
    bool isOpen = false;
    bool resumed = false;
};

}  // namespace Quarn::Lobby
