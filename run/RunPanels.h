// RunPanels: the run's panel controller as the run sees it.
#pragma once

#include "framework/panels/PanelControllerBase.h"
#include "run/RunForward.h"

namespace Quarn::Game {

/// The panel controller of the run scene (the run interface implements it), which the run
/// manager starts with each run and resets with it. The run holds it by this base, so it never
/// needs the run interface's headers.
class RunPanels : public Framework::PanelControllerBase {
public:
    /// Starts the heads-up display controllers for a new run of this run manager.
    virtual void Init(GameManager& run) = 0;
    /// Resets them with the run.
    virtual void OnReset(GameManager& run) = 0;
};

}  // namespace Quarn::Game
