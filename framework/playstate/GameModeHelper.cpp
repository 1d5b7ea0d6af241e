// GameModeHelper: mode arithmetic shared by the run and the app root.
#include "framework/playstate/GameModeHelper.h"

#include <cstdint>

namespace Quarn::Main {

GameMode GameModeHelper::GetStoryModeLoopMode(GameMode rawMode) {
    const auto value = static_cast<std::int32_t>(rawMode);
    if (value >= static_cast<std::int32_t>(GameMode::C21) &&
        value <= static_cast<std::int32_t>(GameMode::C40)) {
        const int chapter = value + 1;  // Cn has the value n - 1
        return static_cast<GameMode>((chapter - 1) % 10 + 10);
    }
    return rawMode;
}

}  // namespace Quarn::Main
