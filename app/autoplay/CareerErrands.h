// CareerErrands: the lobby errands of the scripted player's career days.
#pragma once

#include <vector>

#include "app/autoplay/LobbyErrand.h"

namespace Quarn::Autoplay {

/// After the first win: the quests and chapter quests it earned claimed (the idle store opens
/// with the win and holds nothing yet).
std::vector<LobbyErrand> FirstDayErrands();

/// A day later, before "Hard": the night's idle income, a gold enhancement, a pet drawn and
/// deployed, stamina bought when short.
std::vector<LobbyErrand> SecondDayErrands();

}  // namespace Quarn::Autoplay
