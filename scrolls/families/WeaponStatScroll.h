// WeaponStatScroll: scrolls that change only the arrows, only the flying swords, or move
// strength from one weapon to the other.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scrolls/BaseGameScroll.h"
#include "scrolls/families/StatChange.h"

namespace Quarn::Game {

/// A weapon stat scroll whose effect is its list of changes: each grant applies them once
/// more, removal undoes n grants in one call, and nothing happens without a run. The lobby
/// hero view's throw-away sheet gets one grant's worth of the changes marked for it.
///
/// A factor that could not be divided back out is refused, as StatChange says.
class WeaponStatScroll : public BaseGameScroll {
public:
    WeaponStatScroll(std::string assetName, std::string className, std::string valueName,
                     std::vector<StatChange> changes, std::string fieldName = {},
                     float fieldValue = 0.0f);

    /// The class name the asset was authored with ("LongRangeShotScroll").
    const std::string& ClassName() const { return className_; }
    /// What the value means for this class ("extendArrowRange").
    const std::string& ValueName() const { return valueName_; }
    /// The value at the current book level, under ValueName.
    float Value() { return CurrentLevelValue(); }
    /// Whole-count classes read their value truncated toward zero.
    int IntValue();
    /// The own field's name (empty when the class has none) and value.
    const std::string& FieldName() const { return fieldName_; }
    float FieldValue() const { return fieldValue_; }
    void SetFieldValue(float value) { fieldValue_ = value; }
    const std::vector<StatChange>& Changes() const { return changes_; }

    void AddIntoPlayerData(PlayerData& data) override;
    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ReadOwnFields(RowReader& row) override;

private:
    void Apply(PlayerData& sheet, const StatChange& change, int times, bool undo);

    std::string className_;
    std::string valueName_;
    std::vector<StatChange> changes_;
    std::string fieldName_;
    float fieldValue_ = 0.0f;
};

/// Turns weapon speed into damage: a fixed multiplier per grant and a cap raised by v. The
/// removal takes the multiplier back once, whatever the count, and puts the cap back to its
/// default without raising its events.
class SpeedToDmgScroll : public WeaponStatScroll {
public:
    SpeedToDmgScroll(std::string assetName, std::string className, std::string multiplierKey,
                     std::string capKey);
    void OnTrigger() override;
    /// Takes back the multiplier and the cap raise of the last activeTimes grants; other
    /// raises of the cap stay.
    void Remove(int activeTimes) override;
    void ResetValue() override;

private:
    std::string multiplierKey_;
    std::string capKey_;
    // The cap raise of each grant still applied, in grant order.
    std::vector<float> capRaises_;
};

/// Moves strength between the weapons: the source's final multiplier − 0.3, the other's + v;
/// the removal undoes one grant whatever the count.
class WeaponTransferScroll : public WeaponStatScroll {
public:
    static constexpr float kSourceLoss = 0.3f;

    WeaponTransferScroll(std::string assetName, std::string className, std::string sourceKey,
                         std::string targetKey);
    void OnTrigger() override;
    void Remove(int activeTimes) override;

private:
    std::string sourceKey_;
    std::string targetKey_;
};

/// The weapon stat scroll of that class name, or null for a name of no weapon stat class.
std::shared_ptr<BaseGameScroll> MakeWeaponStatScroll(const std::string& className,
                                                     const std::string& assetName);
/// Every class name MakeWeaponStatScroll knows.
std::vector<std::string> WeaponStatScrollClasses();

}  // namespace Quarn::Game
