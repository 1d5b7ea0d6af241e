// SpeedUpBtnController: the run's game-speed button and the speed it stands at.
#pragma once

#include <cstdint>

#include "framework/singletons/InSceneSingleton.h"

namespace Quarn::Game {

/// The multiplier the player chose for the game's speed. The run's resume after a panel puts
/// the time scale back to it rather than to 1, so a run at double speed stays at double speed.
/// This version holds the levels and their multipliers; the button's presses and icons join it
/// with the run's interface.
class SpeedUpBtnController : public Framework::InSceneSingleton<SpeedUpBtnController> {
public:
    std::int32_t speedUpLevel = 0;
    float originMulti = 1.0f;
    float firstLevelMulti = 1.5f;
    float secondLevelMulti = 2.0f;
    float thirdLevelMulti = 5.0f;
    std::int32_t maxSpeedLevel = 3;

    /// The multiplier of the current level (0 for a level outside 0..3).
    float GetSpeedMulti() const;
    float CurSpeedMulti() const { return GetSpeedMulti(); }
};

}  // namespace Quarn::Game
