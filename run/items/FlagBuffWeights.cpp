// FlagBuffWeights: how a player's flag level reweights one row of a random-buff table.
#include "run/items/FlagBuffWeights.h"

#include <array>
#include <cmath>
#include <string_view>

namespace Quarn::Game {

namespace {

// A factor per weight: 1 leaves it, 0 clears it, anything else scales it.
struct Step {
    int fromLevel;                 // the step holds from this level on
    std::array<float, 4> factors;  // row weight, then value entries 1, 2, 3
};

constexpr std::array<Step, 6> kDamageSteps = {{
    {-2147483647 - 1, {1, 0, 0, 0}},
    {10, {1, 1, 1, 0}},
    {30, {1, 1, 1, 1}},
    {50, {1, 1.5f, 1, 1}},
    {70, {1, 1.5f, 1.5f, 1}},
    {90, {1, 1.5f, 1.5f, 1.5f}},
}};

constexpr std::array<Step, 3> kRangeSteps = {{
    {-2147483647 - 1, {1, 0, 0, 0}},
    {10, {1, 1, 0, 0}},
    {20, {1, 1, 1, 1}},
}};

constexpr std::array<Step, 12> kCritSteps = {{
    {-2147483647 - 1, {0, 0, 0, 0}},
    {1, {1, 0, 0, 0}},
    {10, {1.5f, 0, 0, 0}},
    {20, {1.5f, 1, 0, 0}},
    {30, {1.5f, 1, 1, 0}},
    {40, {1.5f, 1, 1, 1}},
    {50, {2, 1, 1, 1}},
    {60, {2, 1.5f, 1, 1}},
    {70, {2, 1.5f, 1.5f, 1}},
    {80, {2, 1.5f, 1.5f, 1.5f}},
    {90, {2.5f, 1.5f, 1.5f, 1.5f}},
    {100, {3, 1.5f, 1.5f, 1.5f}},
}};

template <std::size_t N>
const Step& StepOf(const std::array<Step, N>& steps, int level) {
    const Step* found = &steps[0];
    for (const Step& step : steps) {
        if (level >= step.fromLevel) {
            found = &step;
        }
    }
    return *found;
}

int Scaled(int weight, float factor) {
    if (factor == 1.0f) {
        return weight;
    }
    // Single precision, then half to even, as the weights have always been scaled.
    return static_cast<int>(std::nearbyint(static_cast<float>(weight) * factor));
}

const Step* StepFor(std::string_view key, int level) {
    if (key == "NormalAtk_ExtraDmg" || key == "Skill_ExtraDmg" || key == "Health") {
        return &StepOf(kDamageSteps, level);
    }
    if (key == "NormalAtk_ExtraDistance" || key == "NormalAtk_ExtraFlySpeed" ||
        key == "Skill_ExtraDistance" || key == "Skill_ExtraFlySpeed") {
        return &StepOf(kRangeSteps, level);
    }
    if (key == "NormalAtk_ExtraCritDmgMulti" || key == "Skill_ExtraCritDmgMulti") {
        return &StepOf(kCritSteps, level);
    }
    return nullptr;
}

}  // namespace

void ReweightByFlagLevel(BuffKeyData& row, int flagLevel) {
    const Step* step = StepFor(row.buffKey, flagLevel);
    if (step == nullptr) {
        return;
    }
    row.weight = Scaled(row.weight, step->factors[0]);
    for (std::size_t entry = 1; entry < 4 && entry < row.valueList.size(); ++entry) {
        row.valueList[entry].weight = Scaled(row.valueList[entry].weight, step->factors[entry]);
    }
}

}  // namespace Quarn::Game
