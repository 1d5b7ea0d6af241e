// LobbyEvent: brings the record up to date at each lobby entry and runs the start-up steps.
#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "lobby/startup/LobbyStepBackUp.h"
#include "lobby/startup/LobbyStepCheckS3Gift.h"
#include "lobby/startup/LobbyStepCheckUnfinishedGame.h"
#include "lobby/startup/LobbyStepStoreReview.h"
#include "lobby/startup/LobbyStepUnlockSystem.h"

namespace Quarn::Lobby {

/// One per lobby scene. On its first frame it repairs the record (first-entry mark, daily
/// quest goals, best scores held to their chapters' lengths, a negative gold balance, banned
/// names) and starts the sequence: resume offer, gifts, review request, unlock queue, the
/// start-button tutorial of a fresh account, a save, and the backup. A step that fails is
/// logged on the console and the sequence goes on with the next, so the lobby stays usable and
/// the save is still written. Leaving the lobby cancels the sequence; no step begins after that.
class LobbyEvent : public Engine::Component {
public:
    /// The app's browser, for the review step's store page (set by the scene).
    Engine::Browser* browser = nullptr;
    /// The app root the resume offer starts the unfinished run on (set by the scene).
    Main::PlayState* app = nullptr;

    void OnStart() override;
    void OnDestroy() override;

    /// The step sequence.
    Engine::Task<void> StartLobbyProcess();
    /// Runs one step unless the token is cancelled.
    static Engine::Task<void> ExecuteLobbyStep(LobbyStepBase& step,
                                               Engine::CancellationToken token);
    /// Holds every best score to its chapter's length.
    static void ResetBestRecord();
    /// The record fix-ups of an entry.
    static void FixRecord();

    /// Whether the sequence has run to its end.
    bool IsFinished() const { return m_finished; }
    /// Whether a failing step ended the sequence (logged; the later steps, the tutorial
    /// request, the save and the backup of this visit are left out).
    bool IsStopped() const { return m_stopped; }
    LobbyStepCheckUnfinishedGame& UnfinishedGameStep() { return *stepCheckUnfinishedGame; }

private:
    /// Runs a step; false, with the failure logged, when it failed.
    Engine::Task<bool> RunStep(LobbyStepBase& step, Engine::CancellationToken token);

    std::unique_ptr<LobbyStepBackUp> stepLobbyStepBackUp;
    std::unique_ptr<LobbyStepCheckS3Gift> stepLobbyStepCheckS3Gift;
    std::unique_ptr<LobbyStepCheckUnfinishedGame> stepCheckUnfinishedGame;
    std::unique_ptr<LobbyStepUnlockSystem> stepUnlockSys;
    std::unique_ptr<LobbyStepStoreReview> stepStoreReview;
    std::unique_ptr<Engine::CancellationSource> cancellationTokenSource;
    bool m_finished = false;
    bool m_stopped = false;
};

}  // namespace Quarn::Lobby
