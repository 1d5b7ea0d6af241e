// AbnormalStatusData: one timed, valued status on one enemy.
#pragma once

#include "run/status/EnemyCondition.h"

namespace Quarn::Game {

/// A status of one kind: its value (a defence, a number of stacks), the seconds it has left,
/// and how it merges into a status of its kind that is already there (keep the larger value,
/// or the smaller). The status manager keeps the object it is given, so every add makes a new
/// one.
class AbnormalStatusData {
public:
    AbnormalStatusData() = default;
    /// A copy of another's kind, value and time; it merges by keeping the larger value.
    AbnormalStatusData(const AbnormalStatusData& other)
        : condition(other.condition), value(other.value), existTime(other.existTime) {}
    AbnormalStatusData& operator=(const AbnormalStatusData&) = default;
    AbnormalStatusData(EnemyCondition kind, float statusValue, float seconds)
        : condition(kind), value(statusValue), existTime(seconds) {}

    EnemyCondition condition = EnemyCondition::ArmorBroken;
    float value = 0.0f;
    float existTime = 0.0f;
    bool chooseBigger = true;
};

}  // namespace Quarn::Game
