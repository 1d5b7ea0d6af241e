// RunPanels: the run's panel controller as the run sees it.
#pragma once

#include "framework/panels/PanelControllerBase.h"

namespace Quarn::Game {

/// The panel controller of the run scene (the run interface implements it), which the run
/// manager starts with each run and resets with it. The run holds it by this base, so it never
/// needs the run interface's headers.
class RunPanels : public Framework::PanelControllerBase {
public:
    /// Starts the heads-up display controllers for a new run.
    virtual void Init() = 0;
    /// Resets them with the run.
    virtual void OnReset() = 0;
};

}  // namespace Quarn::Game
