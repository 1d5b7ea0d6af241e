// FileSaveManager: the in-run record of an unfinished run.
#pragma once

#include <memory>

#include "framework/singletons/InSceneSingleton.h"

namespace Quarn::Save {
class FileSavedData;
}  // namespace Quarn::Save

namespace Quarn::Game {

// First version: only what the run manager calls so far.
class FileSaveManager : public Framework::InSceneSingleton<FileSaveManager> {
public:
    /// Restores the run from the record (attributes, scrolls, timed buffs).
    virtual void TryLoadFile(const std::shared_ptr<Save::FileSavedData>& /*record*/) {}
};

}  // namespace Quarn::Game
