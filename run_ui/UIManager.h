// UIManager: the run's panel controller and heads-up display.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::UI {

// First version: only what the run manager calls so far.
class UIManager : public Engine::Component {
public:
    /// Initialises every heads-up display controller of the run.
    virtual void Init() {}
    /// Resets every heads-up display controller.
    virtual void OnReset() {}
};

}  // namespace Quarn::UI
