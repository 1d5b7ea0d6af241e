// SpeedUpBtnController: the multiplier of each speed level.
#include "run/speed/SpeedUpBtnController.h"

namespace Quarn::Game {

float SpeedUpBtnController::GetSpeedMulti() const {
    switch (speedUpLevel) {
        case 0:
            return originMulti;
        case 1:
            return firstLevelMulti;
        case 2:
            return secondLevelMulti;
        case 3:
            return thirdLevelMulti;
        default:
            return 0.0f;
    }
}

}  // namespace Quarn::Game
