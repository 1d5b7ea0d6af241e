// SaveKeeperWiring: the app's own services for the save keeper.
#pragma once

#include "framework/keeper/SaveKeeperServices.h"

namespace Quarn::Content {

/// The services the app's save keeper is made with: the given preferences store, the save cipher
/// under the installed IV, the game clock and the game-server client's account. The clock and the
/// account are the app's global managers, looked up at each use as their other users do.
Common::SaveKeeperServices AppSaveKeeperServices(Engine::Preferences* preferences);

}  // namespace Quarn::Content
