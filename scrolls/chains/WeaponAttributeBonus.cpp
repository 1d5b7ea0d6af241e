// WeaponAttributeBonus: weapon bonus scrolls that change attributes of the run's sheet.
#include "scrolls/chains/WeaponAttributeBonus.h"

#include <algorithm>
#include <utility>

#include "framework/tables/RowReader.h"
#include "run/PlayerData.h"

namespace Quarn::Game {

namespace {

using Op = LevelStep::Op;
using Field = WeaponAttributeBonus::Field;

// Builds attribute bonuses from a table of classes and applies them to the run's sheet. The
// factory copies a table entry into a scroll, ReadOwnFields replaces the default values with the
// asset's, and OnTrigger applies them as level steps. Two counts, grants owned and grants in
// force, let Remove take back what can be undone and keep a lasting effect from being applied
// twice.
struct BonusClass {
    const char* className;
    std::vector<Field> fields;
    bool undoneOnRemove;
};

const std::vector<BonusClass>& Classes() {
    static const std::vector<BonusClass> classes = {
        {"BigArrowPenetrate",
         {{"", 1.0f, "NormalAtk_BigArrowCritPenetrate", Op::Set},
          {"extraPenetrateUnit", 2.0f, "NormalAtk_BigArrowExtraPenetrateCnt", Op::Set}},
         false},
        {"MultiArrowDoubleAttack",
         {{"doubleAttackRate", 0.1f, "NormalAtk_SecondAtkRate", Op::Set}},
         false},
        {"MultiSwordHitBonus",
         {{"swordExtraAtkCoef", 0.2f, "Skill_NormalSwordAtkCoef", Op::Add}},
         true},
        {"ThunderArrowDecreaseDef",
         {{"bonusAtkCoef", 0.3f, "NormalAtk_ThunderAtkCoef", Op::Add}},
         true},
        {"ThunderArrowRedThunder",
         {{"redThunderRate", 0.1f, "NormalAtk_ThunderToRedThunderRate", Op::Set},
          {"redThunderAtkCoef", 3.0f, "NormalAtk_RedThunderAtkCoef", Op::Set}},
         false},
        {"ThunderSwordHitBonus",
         {{"bonusAtkCoef", 0.3f, "Skill_ThunderSwordThunderAtkCoef", Op::Add}},
         true},
        {"WeaponGeneralBonusScroll", {}, false},
    };
    return classes;
}

}  // namespace

WeaponAttributeBonus::WeaponAttributeBonus(std::string assetName, std::string className,
                                           std::vector<Field> ownFields, bool undoneOnRemove)
    : BaseGameScroll(std::move(assetName)),
      fields(std::move(ownFields)),
      className_(std::move(className)),
      undoneOnRemove_(undoneOnRemove) {}

void WeaponAttributeBonus::Apply(PlayerData& sheet, float sign) {
    for (const Field& field : fields) {
        LevelStep step{field.attribute, field.op, field.value};
        // Only an added value can be undone by its negative: 0.3 is cancelled by -0.3. A Set
        // ignores the sign, which is why the table marks only classes made up of Add fields as
        // undone on removal.
        if (field.op == Op::Add) {
            step.value *= sign;
        }
        ApplyLevelStep(sheet, step);
    }
    // The ability key is applied on a grant only; a negative sign does not withdraw it.
    if (!extendBuffKey.empty() && sign > 0.0f) {
        sheet.GetBuffValue(extendBuffKey, BuffValue{extendBuffValue});
    }
}

void WeaponAttributeBonus::OnTrigger() {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr) {
        return;
    }
    ++owned_;
    // For a lasting class, grant, remove, grant takes owned_ through 1, 0, 1 while applied_ stays
    // 1, so the second grant stops here. A further grant makes owned_ 2 and is applied.
    if (owned_ <= applied_) {
        return;  // given before a removal that left it in force
    }
    applied_ = owned_;
    Apply(*sheet, 1.0f);
}

void WeaponAttributeBonus::Remove(int activeTimes) {
    PlayerData* sheet = RunSheet();
    // The clamp ignores negative counts and keeps owned_ from falling below zero.
    const int removed = std::clamp(activeTimes, 0, owned_);
    owned_ -= removed;
    if (!undoneOnRemove_ || sheet == nullptr) {
        return;
    }
    for (int i = 0; i < removed && applied_ > 0; ++i, --applied_) {
        Apply(*sheet, -1.0f);
    }
}

void WeaponAttributeBonus::ResetValue() {
    // The sheet is not touched here; with both counts at zero the next grant applies in full.
    applied_ = 0;
    owned_ = 0;
}

void WeaponAttributeBonus::ReadOwnFields(RowReader& row) {
    for (Field& field : fields) {
        // A field without a name has no asset entry and keeps its table value, such as the 1 set
        // for NormalAtk_BigArrowCritPenetrate.
        if (!field.name.empty()) {
            row.Read(field.name, field.value);
        }
    }
    if (className_ == "WeaponGeneralBonusScroll") {
        row.Read("extendBuffKey", extendBuffKey).Read("extendBuffValue", extendBuffValue);
    }
}

std::shared_ptr<BaseGameScroll> MakeWeaponAttributeBonus(const std::string& className,
                                                         const std::string& assetName) {
    for (const BonusClass& bonus : Classes()) {
        if (className == bonus.className) {
            return std::make_shared<WeaponAttributeBonus>(assetName, className, bonus.fields,
                                                          bonus.undoneOnRemove);
        }
    }
    return nullptr;
}

}  // namespace Quarn::Game
