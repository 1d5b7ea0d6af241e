// FlatStatScroll: scrolls whose whole effect is a fixed change of hero-sheet attributes.
#include "scrolls/families/FlatStatScroll.h"

#include <functional>
#include <map>

#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"

namespace Quarn::Game {

namespace {

using Op = StatChange::Op;

// Data-driven scrolls that add to or multiply hero-sheet attributes. MakeFlatStatScroll copies a
// class's changes and own fields from a static table into a new scroll; OnTrigger then passes each
// change to ApplyStatChange, and Remove passes the same list with a count and the undo flag.
// FateStrikeScroll stands outside the table because what it takes depends on the sheet at the
// moment of the grant, so it records every grant and undoes from those records. The sheet comes
// from RunSheet on each call and is not kept.
StatChange Add(const char* key) {
    return {key, Op::AddValue, {}, false};
}
// Stores the field's name, not its value. The number is looked up when the change is applied, so a
// value set by a row or by SetField takes effect.
StatChange AddFieldOf(const char* key, const char* field) {
    return {key, Op::AddField, field, false};
}

// The pattern for one class name. Scrolls get their own copies, so setting a field on one scroll
// leaves this table and other scrolls as they were.
struct FlatClass {
    std::vector<StatChange> changes;
    std::vector<std::pair<std::string, float>> fields;
};

const std::map<std::string, FlatClass, std::less<>>& FlatClasses() {
    // Built once, on the first call, and constant from then on, so references and iterators into
    // it stay valid.
    static const std::map<std::string, FlatClass, std::less<>> kClasses = [] {
        std::map<std::string, FlatClass, std::less<>> c;
        const std::vector<StatChange> finalDamage = {Add("NormalAtk_FinalAtkMultiplier"),
                                                     Add("Skill_FinalAtkMultiplier")};
        c["CritBoostScroll"] = {{Add("CritRate")}, {}};
        c["PreciseCritScroll"] = {{Add("CritRate")}, {}};
        c["ExtremeCritDamageScroll"] = {{Add("CritDmgMulti")}, {}};
        c["LethalBoostScroll"] = {{Add("CritDmgMulti")}, {}};
        // The penalty is stored as a negative number and added like any other amount. With v = 0.5
        // a grant moves HealRate by -0.8 and CritDmgMulti by +0.5.
        c["LastStandScroll"] = {{AddFieldOf("HealRate", "addHealRate"), Add("CritDmgMulti")},
                                {{"addHealRate", -0.8f}}};
        // The crit chance is lowered by a plain addition with no floor at 0, unlike in
        // FateStrikeScroll, so removal can give back exactly 0.1 per grant.
        c["NoCritBulletScroll"] = {
            {Add("NormalAtk_FinalAtkMultiplier"), Add("Skill_FinalAtkMultiplier"),
             AddFieldOf("CritRate", "addCritRate")},
            {{"addCritRate", -0.1f}}};
        c["DefenseShieldScroll"] = {{Add("DefMultiplier")}, {}};
        c["BodyReinforceScroll"] = {{Add("HealRate")}, {}};
        c["HurtBothScroll"] = {
            {AddFieldOf("DefMultiplier", "hurtIncreaseMulti"), Add("NormalAtk_FinalAtkMultiplier"),
             Add("Skill_FinalAtkMultiplier")},
            {{"hurtIncreaseMulti", 1.0f}}};
        c["AttackPowerUpScroll"] = {finalDamage, {}};
        c["FinalDmgBoostScroll"] = {finalDamage, {}};
        c["WildPowerScroll"] = {finalDamage, {}};
        c["ExpBonusScroll"] = {{Add("ExtraExpMulti")}, {}};
        c["BossDoubleExpScroll"] = {{Add("ExtraBossExpMulti")}, {}};
        c["WealthBoostScroll"] = {{Add("ExtraGoldMulti")}, {}};
        c["TreasureExtraDropScroll"] = {{Add("ExtraDropChestChance")}, {}};
        c["ChestSpawnScroll"] = {{Add("ExtraChestMonsterDoubleChance")}, {}};
        // A factor, so grants compound: v = -0.2 leaves 0.8 of the multiplier after one grant and
        // 0.64 after two.
        c["DiscountTradeScroll"] = {{{"Trade_DiscountMultiplier", Op::MultiplyOnePlus, {}, false}},
                                    {}};
        c["ExtraTradeScroll"] = {{{"Trade_ExtraItems", Op::AddTruncatedValue, {}, false}}, {}};
        return c;
    }();
    return kClasses;
}

}  // namespace

FlatStatScroll::FlatStatScroll(std::string assetName, std::string className,
                               std::vector<StatChange> changes,
                               std::vector<std::pair<std::string, float>> ownFields)
    : BaseGameScroll(std::move(assetName)),
      className_(std::move(className)),
      changes_(std::move(changes)),
      fields_(std::move(ownFields)) {}

// A change that names no field also comes through here and gets 0, which its op does not use.
float FlatStatScroll::Field(std::string_view name) const {
    for (const auto& [fieldName, value] : fields_) {
        if (fieldName == name) {
            return value;
        }
    }
    return 0.0f;
}

bool FlatStatScroll::SetField(std::string_view name, float value) {
    for (auto& [fieldName, stored] : fields_) {
        if (fieldName == name) {
            stored = value;
            return true;
        }
    }
    return false;
}

// The level value and the field are read at the time of the call, for removal as well as for a
// grant. Both must be the same at removal as they were at the grants, or the amounts do not
// cancel.
void FlatStatScroll::Apply(PlayerData& sheet, const StatChange& change, int times, bool undo) {
    ApplyStatChange(sheet, change, CurrentLevelValue(), Field(change.field), times, undo,
                    {AssetName(), className_});
}

void FlatStatScroll::OnTrigger() {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr) {
        return;
    }
    for (const StatChange& change : changes_) {
        Apply(*sheet, change, 1, false);
    }
}

void FlatStatScroll::Remove(int activeTimes) {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr || activeTimes == 0) {
        return;
    }
    // One pass with the count, not one pass per grant. Within each class of the table the changes
    // touch different attributes, so the undo needs no reverse order.
    for (const StatChange& change : changes_) {
        Apply(*sheet, change, activeTimes, true);
    }
}

void FlatStatScroll::ReadOwnFields(RowReader& row) {
    for (auto& [name, value] : fields_) {
        row.Read(name, value);
    }
}

// Has no changes for the base class to apply; the overrides do the work. AddCritRate is still an
// own field, so ReadOwnFields reads it from the row.
FateStrikeScroll::FateStrikeScroll(std::string assetName)
    : FlatStatScroll(std::move(assetName), "FateStrikeScroll", {}, {{"AddCritRate", -0.3f}}) {}

void FateStrikeScroll::OnTrigger() {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr) {
        return;
    }
    const float before = sheet->CritRate.Value();
    const float changed = before + Field("AddCritRate");
    // Clamped at 0. From a crit chance of 0.2, the default -0.3 gives 0, not -0.1.
    sheet->CritRate.SetValue(changed < 0.0f ? 0.0f : changed);
    const float gain = CurrentLevelValue();
    AddToFloatAttribute(*sheet, "CritDmgMulti", gain);
    // Records the difference really made, read back from the sheet: -0.2 in that case, so removal
    // returns 0.2 and not 0.3.
    grants_.push_back({sheet->CritRate.Value() - before, gain});
}

void FateStrikeScroll::Remove(int activeTimes) {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr) {
        return;
    }
    // Undoes the newest grants first and stops when none are left, so a count above the recorded
    // grants takes back just those.
    for (int i = 0; i < activeTimes && !grants_.empty(); ++i) {
        const Grant grant = grants_.back();
        grants_.pop_back();
        AddToFloatAttribute(*sheet, "CritRate", -grant.critRate);
        AddToFloatAttribute(*sheet, "CritDmgMulti", -grant.critDmgMulti);
    }
}

void FateStrikeScroll::ResetValue() {
    FlatStatScroll::ResetValue();
    // Forgets the grants without touching the sheet; a Remove after this gives nothing back.
    grants_.clear();
}

std::shared_ptr<BaseGameScroll> MakeFlatStatScroll(const std::string& className,
                                                   const std::string& assetName) {
    // Handled before the lookup because FateStrikeScroll is a class of its own and has no entry in
    // the table.
    if (className == "FateStrikeScroll") {
        return std::make_shared<FateStrikeScroll>(assetName);
    }
    const auto& classes = FlatClasses();
    auto it = classes.find(className);
    if (it == classes.end()) {
        return nullptr;
    }
    return std::make_shared<FlatStatScroll>(assetName, className, it->second.changes,
                                            it->second.fields);
}

std::vector<std::string> FlatStatScrollClasses() {
    std::vector<std::string> names{"FateStrikeScroll"};
    for (const auto& [name, flat] : FlatClasses()) {
        names.push_back(name);
    }
    return names;
}

}  // namespace Quarn::Game
