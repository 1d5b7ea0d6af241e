// FlatStatScroll: scrolls whose whole effect is a fixed change of hero-sheet attributes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scrolls/BaseGameScroll.h"
#include "scrolls/families/StatChange.h"

namespace Quarn::Game {

/// A scroll that changes one to three attributes of the run's hero sheet by a fixed rule and
/// gives them back when removed: v is the value at the book level, each grant applies the
/// changes once more, and removal undoes n grants in one call. Without a run nothing changes. A
/// factor that could not be divided back out (1 + v = 0) is refused, as StatChange says.
/// The classes of the family differ only in their changes and own fields, so each is this
/// class made by its class name (see MakeFlatStatScroll).
class FlatStatScroll : public BaseGameScroll {
public:
    FlatStatScroll(std::string assetName, std::string className, std::vector<StatChange> changes,
                   std::vector<std::pair<std::string, float>> ownFields);

    /// The class name the asset was authored with ("CritBoostScroll").
    const std::string& ClassName() const { return className_; }
    /// An own field's value (0 for a name the class lacks).
    float Field(std::string_view name) const;
    /// Sets an own field the class has; false for another name.
    bool SetField(std::string_view name, float value);
    /// The changes, in the order they are applied.
    const std::vector<StatChange>& Changes() const { return changes_; }

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ReadOwnFields(RowReader& row) override;

private:
    void Apply(PlayerData& sheet, const StatChange& change, int times, bool undo);

    std::string className_;
    std::vector<StatChange> changes_;
    std::vector<std::pair<std::string, float>> fields_;
};

/// Trades crit chance (never below 0 at the grant) for crit damage; its removal undoes one
/// grant whatever the count, and does not remember the clamp.
class FateStrikeScroll : public FlatStatScroll {
public:
    explicit FateStrikeScroll(std::string assetName);
    void OnTrigger() override;
    /// Gives back what the last activeTimes grants took and gave: a grant clamped at 0 crit
    /// chance returns only what it took.
    void Remove(int activeTimes) override;
    void ResetValue() override;

private:
    struct Grant {
        float critRate;
        float critDmgMulti;
    };
    std::vector<Grant> grants_;
};

/// The flat stat scroll of that class name, or null for a name of no flat stat class.
std::shared_ptr<BaseGameScroll> MakeFlatStatScroll(const std::string& className,
                                                   const std::string& assetName);
/// Every class name MakeFlatStatScroll knows.
std::vector<std::string> FlatStatScrollClasses();

}  // namespace Quarn::Game
