// LevelStepScroll: one level of a weapon chain, whose effect is a fixed change of attributes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

class PlayerData;

/// One change a chain level makes to the run's hero sheet when it is reached.
struct LevelStep {
    enum class Op { Add, Multiply, Set };
    std::string key;
    Op op = Op::Add;
    float value = 0.0f;  ///< given to an int attribute truncated toward zero
};

/// A chain level: at its trigger it changes its attributes once (add, multiply or set) and
/// never undoes them; the chain decides when a level triggers. Level 4 of every chain sets the
/// chain's upgrade-skill attribute to 1, which the hero answers by taking the upgrade skill of
/// the chain's name. The level reads no book value: every number is a field of its asset.
class LevelStepScroll : public BaseGameScroll {
public:
    LevelStepScroll(std::string assetName, std::string className, std::vector<LevelStep> steps);

    /// The class name the asset was authored with ("BigArrowLv4").
    const std::string& ClassName() const { return className_; }
    /// The class's own changes (level 4's upgrade-skill attribute), applied first.
    const std::vector<LevelStep>& ClassSteps() const { return classSteps_; }
    /// The authored changes, applied after the class's own, in order.
    std::vector<LevelStep> steps;

    void OnTrigger() override;
    /// Reads "steps": a list of {"key", "op" ("Add", "Multiply", "Set"), "value"}; a step
    /// naming no attribute is left out with a note.
    void ReadOwnFields(RowReader& row) override;

private:
    std::string className_;
    std::vector<LevelStep> classSteps_;
};

/// Applies one change to a sheet; a key naming no float or int attribute is logged.
void ApplyLevelStep(PlayerData& sheet, const LevelStep& step);

/// The level of that class name ("MultiArrowLv1" .. "ThunderSwordLv6"), or null for a name of
/// no chain level. The levels that do more than change attributes (the big-arrow volley
/// counter, the multi-sword doubling, the thunder strikes and the thunder chance switch) are
/// made as their own classes, which apply their authored steps too.
std::shared_ptr<BaseGameScroll> MakeLevelStepScroll(const std::string& className,
                                                    const std::string& assetName);

}  // namespace Quarn::Game
