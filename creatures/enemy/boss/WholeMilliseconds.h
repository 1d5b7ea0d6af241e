// WholeMilliseconds: a wait in seconds as the whole milliseconds the bosses' timers count.
#pragma once

namespace Quarn::Creature::Enemy {

/// Seconds cut to whole milliseconds (0.2049 waits 0.204 s); never below 0.
inline float WholeMilliseconds(float seconds) {
    if (!(seconds > 0.0f)) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<long long>(static_cast<double>(seconds) * 1000.0)) /
           1000.0f;
}

}  // namespace Quarn::Creature::Enemy
