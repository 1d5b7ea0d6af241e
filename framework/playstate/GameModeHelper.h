// GameModeHelper: which story mode's area configuration a mode reuses.
#pragma once

#include "framework/vocab/GameMode.h"

namespace Quarn::Main {

/// Static helpers over the modes of play.
class GameModeHelper {
public:
    /// The mode whose area configuration a story mode reuses: chapters 21..40 cycle through
    /// chapters 11..20 (C21 and C31 give C11, C30 and C40 give C20); every other mode gives
    /// itself.
    static GameMode GetStoryModeLoopMode(GameMode rawMode);
};

}  // namespace Quarn::Main
