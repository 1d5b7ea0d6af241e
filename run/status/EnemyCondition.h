// EnemyCondition: the kinds of status an enemy can carry.
#pragma once

/// The kind of an enemy status. The values are stable: configurations name them as integers.
enum class EnemyCondition : int {
    ArmorBroken = 0,
    SwordEnhanced = 1,
    ArrowEnhanced = 2,
    Thunder = 3,
    Unstable = 4,
    Defense_Rate = 5,
    Defense_Value = 6,
    Scroll_Target = 7,
    Thunder_Arrow = 8,
    Thunder_Sword = 9,
    Multi_Arrow = 10,
    Multi_Sword = 11,
};
