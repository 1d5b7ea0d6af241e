// TempBuffManager: timed changes of the hero sheet, undone when they run out.
#pragma once

#include "framework/singletons/InSceneSingleton.h"

namespace Quarn::Game {

// First version: only what the run manager calls so far.
class TempBuffManager : public Framework::InSceneSingleton<TempBuffManager> {
public:
    /// Undoes every timed buff of every source on the sheet, as their removal does.
    virtual void RemoveAllBuff() {}
};

}  // namespace Quarn::Game
