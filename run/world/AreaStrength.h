// AreaStrength: how strong the enemies of an area level are, by mode.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/tables/SubChallengeConfigs.h"
#include "framework/vocab/GameMode.h"

namespace Quarn::Main {
class PlayState;
}  // namespace Quarn::Main

namespace Quarn::Game {

/// The strength tables the world generator reads: the difficulty factors of each mode (level n
/// at position n - 1) and the daily challenges' level rows. Both owned by the tables.
struct AreaStrengthTables {
    const std::map<Main::GameMode, std::vector<float>>* difficulty = nullptr;
    const std::map<std::string, std::vector<ChallengeData>, std::less<>>* subChallenges = nullptr;

    /// The tables of app, or none (each read as missing) without an app root.
    static AreaStrengthTables Of(const Main::PlayState* app);
};

/// The difficulty a level falls back to when no table covers it.
float FallbackHardCoef(std::int32_t level);

/// The difficulty of a level in a mode: the daily challenges read their level table's Hard,
/// every other mode its difficulty list. Without tables, or when the list does not reach the
/// level, "level out of range" is logged and FallbackHardCoef is used.
float ComputeHardCoefByLevel(const AreaStrengthTables& tables, Main::GameMode mode,
                             std::int32_t level);

/// The Hard of a daily challenge's level row (row level - 1 of the mode's list); the fallback,
/// logged, when the challenge has no such row.
float GetDailyChallengeDifficulty(const AreaStrengthTables& tables, Main::GameMode mode,
                                  std::int32_t level);

/// The attack coefficient of an enemy: 1.08 to the power level, times the square root of hard,
/// times 0.25 (in single precision).
float GetAttackCoef(std::int32_t level, float hardCoef);

}  // namespace Quarn::Game
