// WeaponAttributeBonus: weapon bonus scrolls that change attributes of the run's sheet.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scrolls/BaseGameScroll.h"
#include "scrolls/chains/LevelStepScroll.h"

namespace Quarn::Game {

/// A bonus of an upgraded weapon that changes attributes at its grant: it adds its fields'
/// values to attributes or sets attributes to them (BigArrowPenetrate, MultiArrowDoubleAttack,
/// MultiSwordHitBonus, ThunderArrowDecreaseDef, ThunderArrowRedThunder, ThunderSwordHitBonus),
/// or applies one ability key through the sheet's stat entry (WeaponGeneralBonusScroll). The
/// adding classes of a sword or thunder coefficient take their value back when removed; the
/// others keep their effect, and a grant after such a removal applies nothing again, since
/// what it would give is still in force.
class WeaponAttributeBonus : public BaseGameScroll {
public:
    /// One field of the asset and the attribute it changes.
    struct Field {
        std::string name;       ///< the asset's field ("bonusAtkCoef")
        float value = 0.0f;     ///< its value (an int field holds a whole value)
        std::string attribute;  ///< the attribute it changes
        LevelStep::Op op = LevelStep::Op::Add;
    };

    WeaponAttributeBonus(std::string assetName, std::string className, std::vector<Field> fields,
                         bool undoneOnRemove);

    const std::string& ClassName() const { return className_; }
    std::vector<Field> fields;
    /// WeaponGeneralBonusScroll: the ability key and its value.
    std::string extendBuffKey;
    float extendBuffValue = 0.0f;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

private:
    void Apply(PlayerData& sheet, float sign);

    std::string className_;
    bool undoneOnRemove_;
    int applied_ = 0;  ///< grants whose effect is in force in this run
    int owned_ = 0;    ///< grants the run owns now
};

/// The bonus of that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakeWeaponAttributeBonus(const std::string& className,
                                                         const std::string& assetName);

}  // namespace Quarn::Game
