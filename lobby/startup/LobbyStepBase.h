// LobbyStepBase: one step of the lobby's start-up sequence.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Quarn::Lobby {

/// A step of the sequence the lobby runs at each entry. Execute does nothing when the token is
/// already cancelled; it may wait on dialogs and frames, never blocking the lobby.
class LobbyStepBase {
public:
    virtual ~LobbyStepBase() = default;
    virtual Engine::Task<void> Execute(Engine::CancellationToken token) = 0;
    /// The step's name in console lines.
    virtual const char* Name() const = 0;
};

}  // namespace Quarn::Lobby
