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

/// The kind's name as configurations and logs spell it ("Unknown" for a value outside the
/// list, which a damaged configuration can carry).
constexpr const char* EnemyConditionName(EnemyCondition condition) {
    constexpr const char* kNames[] = {"ArmorBroken",   "SwordEnhanced", "ArrowEnhanced",
                                      "Thunder",       "Unstable",      "Defense_Rate",
                                      "Defense_Value", "Scroll_Target", "Thunder_Arrow",
                                      "Thunder_Sword", "Multi_Arrow",   "Multi_Sword"};
    const int index = static_cast<int>(condition);
    return index >= 0 && index < static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))
               ? kNames[index]
               : "Unknown";
}
