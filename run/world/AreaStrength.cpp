// AreaStrength: difficulty look-ups and the attack coefficient.
#include "run/world/AreaStrength.h"

#include <cmath>

#include "engine/core/Log.h"
#include "framework/playstate/PlayState.h"

namespace Quarn::Game {

namespace {

// Relies on the order of the enum: whatever value lies between Sub1 and Sub4 counts as a daily
// challenge.
bool IsDailyChallenge(Main::GameMode mode) {
    return mode >= Main::GameMode::Sub1 && mode <= Main::GameMode::Sub4;
}

float OutOfRange(std::int32_t level) {
    Engine::Log::Error("level out of range");
    return FallbackHardCoef(level);
}

}  // namespace

AreaStrengthTables AreaStrengthTables::Of(const Main::PlayState* app) {
    if (app == nullptr) {
        return {};
    }
    return {&app->AreaDifficulty(), &app->SubChallengeSetting()};
}

float FallbackHardCoef(std::int32_t level) {
    return static_cast<float>(level) * 100000.0f;
}

float ComputeHardCoefByLevel(const AreaStrengthTables& tables, Main::GameMode mode,
                             std::int32_t level) {
    if (IsDailyChallenge(mode)) {
        return GetDailyChallengeDifficulty(tables, mode, level);
    }
    // A missing table falls back without a log entry; a level the table lacks is logged through
    // OutOfRange.
    if (tables.difficulty == nullptr) {
        return FallbackHardCoef(level);
    }
    const auto found = tables.difficulty->find(mode);
    // found is read only after the end test. The test for level < 1 also catches level 0, which
    // would pass the size test and then wrap to a huge index. With 30 entries, levels 1 to 30 are
    // valid.
    if (found == tables.difficulty->end() || level < 1 ||
        static_cast<std::size_t>(level) > found->second.size()) {
        return OutOfRange(level);
    }
    return found->second[static_cast<std::size_t>(level - 1)];
}

float GetDailyChallengeDifficulty(const AreaStrengthTables& tables, Main::GameMode mode,
                                  std::int32_t level) {
    if (tables.subChallenges == nullptr) {
        return FallbackHardCoef(level);
    }
    // Keyed by the mode's name, unlike the difficulty lists, which use the enum value.
    const auto found = tables.subChallenges->find(Main::ToString(mode));
    if (found == tables.subChallenges->end() || level < 1 ||
        static_cast<std::size_t>(level) > found->second.size()) {
        return OutOfRange(level);
    }
    return static_cast<float>(found->second[static_cast<std::size_t>(level - 1)].Hard);
}

float GetAttackCoef(std::int32_t level, float hardCoef) {
    // Level 2 with hardCoef 4 gives 1.1664 * 2 * 0.25, about 0.583. A negative hardCoef would give
    // NaN.
    return std::pow(1.08f, static_cast<float>(level)) * std::sqrt(hardCoef) * 0.25f;
}

}  // namespace Quarn::Game
