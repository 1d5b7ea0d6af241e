// FlatStatScroll: scrolls whose whole effect is a fixed change of hero-sheet attributes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

/// One attribute change of a flat stat scroll.
struct StatChange {
    enum class Op {
        AddValue,          ///< attribute + v; removal − v × n
        AddField,          ///< attribute + the field; removal − field × n
        MultiplyOnePlus,   ///< attribute × (1 + v); removal ÷ (1 + v)^n
        AddTruncatedValue  ///< int attribute + v truncated toward zero; removal − n × that
    };
    std::string key;  ///< the ability key (an attribute of the hero sheet)
    Op op = Op::AddValue;
    std::string field;  ///< for AddField: the name of the asset's own field
};

/// A scroll that changes one to three attributes of the run's hero sheet by a fixed rule and
/// gives them back when removed: v is the value at the book level, each grant applies the
/// changes once more, and removal undoes n grants in one call. Without a run nothing changes.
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

protected:
    /// Adds amount to a float attribute through its setter.
    static void AddFloat(PlayerData& sheet, const std::string& key, float amount);

private:
    void Apply(PlayerData& sheet, const StatChange& change, float v, int times, bool undo);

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
