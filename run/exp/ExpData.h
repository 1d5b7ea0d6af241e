// ExpData: the hero's run level and the progress within it.
#pragma once

#include <cstdint>

namespace Quarn::Game {

/// The state of one level: the level (from 1), the experience gained within it and what the
/// level needs in all.
struct ExpData {
    std::int32_t level = 1;
    float levelCurExp = 0.0f;
    std::int32_t levelExpLimit = 0;
};

}  // namespace Quarn::Game
