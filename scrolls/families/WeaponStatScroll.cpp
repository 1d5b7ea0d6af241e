// WeaponStatScroll: scrolls that change only the arrows, only the flying swords, or move
// strength from one weapon to the other.
#include "scrolls/families/WeaponStatScroll.h"

#include <cmath>
#include <functional>
#include <map>

#include "framework/tables/RowReader.h"
#include "framework/tables/TableSource.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"

namespace Quarn::Game {

namespace {

using Op = StatChange::Op;

// Scrolls that alter arrow (NormalAtk_) or flying sword (Skill_) attributes. Most class names map
// to a list of changes that ApplyStatChange grants and undoes, just as in the flat family. Four
// special names get a subclass instead: SpeedToDmgScroll raises a multiplier and its cap, and
// WeaponTransferScroll lowers one weapon's final multiplier and raises the other's.
// MakeWeaponStatScroll tries the special names first, then the table. Changes marked inLobby can
// also be applied to a sheet the caller passes in, through AddIntoPlayerData.
struct WeaponClass {
    // The name under which this class's level value goes, handed on to the scroll; the arithmetic
    // does not depend on it.
    std::string valueName;
    std::vector<StatChange> changes;
    std::string fieldName;  // the own field of a MultiplyField change
};

// A class with a single change and no own field, hidden from the lobby unless asked otherwise.
WeaponClass Plain(const char* valueName, const char* key, Op op = Op::AddValue,
                  bool inLobby = false) {
    return {valueName, {{key, op, {}, inLobby}}, {}};
}
WeaponClass Lobby(const char* valueName, const char* key, Op op = Op::AddValue) {
    return Plain(valueName, key, op, true);
}
// Slower but stronger: the own field multiplies the cooldown and v is added to the damage. The
// cooldown change must stay first, because ReadOwnFields looks at the front change to decide
// whether the field is a factor. The damage change is never shown in the lobby.
WeaponClass Heavy(const char* valueName, const char* prefix, const char* field, bool inLobby) {
    std::string p(prefix);
    return {valueName,
            {{p + "CoolDownMultiplier", Op::MultiplyField, {}, inLobby},
             {p + "DmgMultiplier", Op::AddValue, {}, false}},
            field};
}

const std::map<std::string, WeaponClass, std::less<>>& WeaponClasses() {
    // Built on first use and constant afterwards; each scroll made from it receives copies.
    static const std::map<std::string, WeaponClass, std::less<>> kClasses = [] {
        std::map<std::string, WeaponClass, std::less<>> c;
        // Arrows.
        c["AdditionalArrowScroll"] = Lobby("doubleAtkRate", "NormalAtk_AddtionalArrowRate");
        // The count is an integer attribute, so a value of 1.9 adds one arrow per grant. The sword
        // counts below follow the same rule.
        c["ArrowRainBoostScroll"] =
            Lobby("addArrowUnit", "NormalAtk_UnitCount", Op::AddTruncatedValue);
        c["ArrowDamageUpScroll"] = Plain("enhancedArrowDmgMulti", "NormalAtk_DmgMultiplier");
        c["ArrowRareDmgBoostScroll"] = Plain("dmgIncreasePercent", "NormalAtk_DmgMultiplier");
        c["LegendaryArrowScroll"] = Plain("addArrowFinalDmgMulti", "NormalAtk_DmgMultiplier");
        // The value is the factor itself, not a reduction: 0.9 leaves 90 percent of the cooldown,
        // and two grants leave 81 percent.
        c["ArrowNormalCDBoostScroll"] =
            Lobby("attackSpeedIncreasePercent", "NormalAtk_CoolDownMultiplier", Op::MultiplyValue);
        c["ArrowRareCDBoostScroll"] =
            Lobby("cdValue", "NormalAtk_CoolDownMultiplier", Op::MultiplyValue);
        c["ArrowNormalCritRateBoostScroll"] =
            Plain("critRateIncreasePercent", "NormalAtk_ExtraCritRate");
        c["ArrowRareCritRateBoostScroll"] =
            Plain("critRateIncreasePercent", "NormalAtk_ExtraCritRate");
        c["ArrowNormalCritDmgBoostScroll"] =
            Plain("critDmgIncreasePercent", "NormalAtk_ExtraCritDmgMulti");
        c["ArrowRareCritDmgBoostScroll"] =
            Plain("critDmgIncreasePercent", "NormalAtk_ExtraCritDmgMulti");
        c["LongRangeShotScroll"] = Plain("extendArrowRange", "NormalAtk_ExtraDistance");
        c["RapidArrowScroll"] = Lobby("addArrowSpeed", "NormalAtk_ExtraFlySpeed");
        // With MultiArrowCoolDown at 1.5 and v at 0.4, a grant makes the cooldown 1.5 times as
        // long and adds 0.4 to the damage multiplier. The lobby shows the cooldown part alone.
        c["HeavyArrowScroll"] = Heavy("AddArrowDmgMulti", "NormalAtk_", "MultiArrowCoolDown", true);
        // Each arrow passes through v more enemies, every shot.
        c["ArrowPierceScroll"] = {"pierceCount",
                                  {{"NormalAtk_PierceRate", Op::AddValue, {}, false},
                                   {"NormalAtk_PierceCount", Op::AddTruncatedValue, {}, false}},
                                  {}};
        // Flying swords.
        c["SwordCountNormalUpScroll"] =
            Lobby("swordCountIncrease", "Skill_UnitCount", Op::AddTruncatedValue);
        c["SwordCountRareUpScroll"] = Lobby("swordCount", "Skill_UnitCount", Op::AddTruncatedValue);
        c["SwordCountEpicUpScroll"] =
            Lobby("addSwordAmount", "Skill_UnitCount", Op::AddTruncatedValue);
        c["SwordDamageUpScroll"] = Plain("enhancedSwordDmgMulti", "Skill_DmgMultiplier");
        c["SwordRareDmgBoostScroll"] = Plain("dmgIncreasePercent", "Skill_DmgMultiplier");
        c["UltimateSwordScroll"] = Plain("addSwordFinalDmgMulti", "Skill_DmgMultiplier");
        // Despite the value's name, it multiplies the cooldown directly: 0.9 shortens it by a
        // tenth, while 0.1 would cut it to a tenth.
        c["SwordNormalCDBoostScroll"] =
            Plain("cooldownReductionPercent", "Skill_CoolDownMultiplier", Op::MultiplyValue);
        c["SwordRareCDBoostScroll"] =
            Plain("cdValue", "Skill_CoolDownMultiplier", Op::MultiplyValue);
        c["SwordNormalCritRateBoostScroll"] =
            Plain("critRateIncreasePercent", "Skill_ExtraCritRate");
        c["SwordRareCritRateBoostScroll"] = Plain("critRateIncreasePercent", "Skill_ExtraCritRate");
        c["SwordNormalCritDmgBoostScroll"] =
            Plain("critDmgIncreasePercent", "Skill_ExtraCritDmgMulti");
        c["SwordRareCritDmgBoostScroll"] =
            Plain("critDmgIncreasePercent", "Skill_ExtraCritDmgMulti");
        c["SwordRangeUpScroll"] = Plain("rangeIncreaseAmount", "Skill_ExtraDistance");
        c["RapidSwordScroll"] = Plain("addSwordSpeed", "Skill_ExtraFlySpeed");
        c["SwordStrikeComboScroll"] = Plain("doubleAtkRate", "Skill_SecondAtkRate");
        c["SwordTargetShiftScroll"] = Plain("extraCritRate", "Skill_ChangeTargetCritRate");
        // Same rule as the heavy arrow, but neither change reaches the lobby view.
        c["HeavySwordScroll"] = Heavy("AddSwordDmgMulti", "Skill_", "MultiSwordCoolDown", false);
        return c;
    }();
    return kClasses;
}

/// The classes whose rule is not a list of changes, with their two attribute keys.
struct SpecialClass {
    const char* className;
    bool transfer;  // false: speed to damage
    // The speed multiplier's key, or for a transfer the attribute that loses strength.
    const char* first;
    // The key of the cap on that multiplier, or for a transfer the attribute that gains.
    const char* second;
};
// Key order carries the meaning: the two transfer rows hold the same pair of keys swapped, and
// that alone sets the direction.
constexpr SpecialClass kSpecialClasses[] = {
    {"ArrowSpeedToDmgScroll", false, "NormalAtk_SpeedToDmgMultiplier",
     "NormalAtk_SpeedToDmgMaxMulti"},
    {"SwordSpeedToDmgScroll", false, "Skill_SpeedToDmgMultiplier", "Skill_SpeedToDmgMaxMulti"},
    {"ArrowToSwordScroll", true, "NormalAtk_FinalAtkMultiplier", "Skill_FinalAtkMultiplier"},
    {"SwordToArrowScroll", true, "Skill_FinalAtkMultiplier", "NormalAtk_FinalAtkMultiplier"},
};

// The own field's value in a new SpeedToDmgScroll, before any row is read.
constexpr float kDefaultSpeedToDmgMulti = 0.01f;

}  // namespace

WeaponStatScroll::WeaponStatScroll(std::string assetName, std::string className,
                                   std::string valueName, std::vector<StatChange> changes,
                                   std::string fieldName, float fieldValue)
    : BaseGameScroll(std::move(assetName)),
      className_(std::move(className)),
      valueName_(std::move(valueName)),
      changes_(std::move(changes)),
      fieldName_(std::move(fieldName)),
      fieldValue_(fieldValue) {}

// Drops the fraction toward zero, as AddTruncatedValue does: 2.9 gives 2 and -1.5 gives -1.
int WeaponStatScroll::IntValue() {
    return static_cast<int>(std::trunc(CurrentLevelValue()));
}

// Hands the one own field to every change; the ops that work on v ignore it. Value and field are
// read now, so they must be the same at the removal as at the grants.
void WeaponStatScroll::Apply(PlayerData& sheet, const StatChange& change, int times, bool undo) {
    ApplyStatChange(sheet, change, CurrentLevelValue(), fieldValue_, times, undo,
                    {AssetName(), className_});
}

// Works on the sheet it is given and not on the run's, so it needs no run. Each call applies the
// lobby changes once more and leaves no record, so a second call on the same sheet stacks them.
void WeaponStatScroll::AddIntoPlayerData(PlayerData& data) {
    for (const StatChange& change : changes_) {
        if (change.inLobby) {
            Apply(data, change, 1, false);
        }
    }
}

void WeaponStatScroll::OnTrigger() {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr) {
        return;
    }
    for (const StatChange& change : changes_) {
        Apply(*sheet, change, 1, false);
    }
}

void WeaponStatScroll::Remove(int activeTimes) {
    PlayerData* sheet = RunSheet();
    // With a count of 0 there is nothing to undo, so the changes are not walked at all.
    if (sheet == nullptr || activeTimes == 0) {
        return;
    }
    for (const StatChange& change : changes_) {
        Apply(*sheet, change, activeTimes, true);
    }
}

void WeaponStatScroll::ReadOwnFields(RowReader& row) {
    // Without an own field there is no column to look for.
    if (fieldName_.empty()) {
        return;
    }
    row.Read(fieldName_, fieldValue_);
    // The list can be empty while a field exists, as in SpeedToDmgScroll, so emptiness is tested
    // before front() is called.
    const bool multiplies = !changes_.empty() && changes_.front().op == Op::MultiplyField;
    // Reports the bad factor while the row's path is at hand. The value is kept as read;
    // ApplyStatChange refuses it at each grant and removal, which is why the cooldown does not
    // move.
    if (multiplies && !UsableFactor(fieldValue_)) {
        row.Source().Warn(row.Path(), fieldName_ + " must not be 0: the cooldown stays as it is");
    }
}

// Passes an empty change list, as its two attributes follow different numbers. speedToDmgMulti is
// registered as the own field, so the base class reads it from the row.
SpeedToDmgScroll::SpeedToDmgScroll(std::string assetName, std::string className,
                                   std::string multiplierKey, std::string capKey)
    : WeaponStatScroll(std::move(assetName), std::move(className), "maxMulti", {},
                       "speedToDmgMulti", kDefaultSpeedToDmgMulti),
      multiplierKey_(std::move(multiplierKey)),
      capKey_(std::move(capKey)) {}

void SpeedToDmgScroll::OnTrigger() {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr) {
        return;
    }
    // The multiplier grows by the own field and the cap by the level value. With 0.01 and 0.5, two
    // grants add 0.02 and 1.0.
    AddToFloatAttribute(*sheet, multiplierKey_, FieldValue());
    // Read once, so the number applied and the number recorded are the same.
    const float raise = CurrentLevelValue();
    AddToFloatAttribute(*sheet, capKey_, raise);
    // Kept per grant because the level value may differ from one grant to the next.
    capRaises_.push_back(raise);
}

void SpeedToDmgScroll::Remove(int activeTimes) {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr) {
        return;
    }
    // Takes back the newest raise first: after raises of 0.5 and 0.8, removing one grant lowers
    // the cap by 0.8. The multiplier has no such record and is lowered by the present field value,
    // so the field must not change while grants are active. The loop ends early once no raise is
    // left.
    for (int i = 0; i < activeTimes && !capRaises_.empty(); ++i) {
        AddToFloatAttribute(*sheet, multiplierKey_, -FieldValue());
        AddToFloatAttribute(*sheet, capKey_, -capRaises_.back());
        capRaises_.pop_back();
    }
}

void SpeedToDmgScroll::ResetValue() {
    WeaponStatScroll::ResetValue();
    // Drops the records and leaves the attributes as they are, so a later Remove finds nothing to
    // undo.
    capRaises_.clear();
}

// The change list is empty here too; both attributes are moved by the overrides below.
WeaponTransferScroll::WeaponTransferScroll(std::string assetName, std::string className,
                                           std::string sourceKey, std::string targetKey)
    : WeaponStatScroll(std::move(assetName), std::move(className), "transferRate", {}),
      sourceKey_(std::move(sourceKey)),
      targetKey_(std::move(targetKey)) {}

void WeaponTransferScroll::OnTrigger() {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr) {
        return;
    }
    // The loss is the constant kSourceLoss, while the gain follows the scroll's level, so the two
    // need not be equal. Neither is clamped.
    AddToFloatAttribute(*sheet, sourceKey_, -kSourceLoss);
    AddToFloatAttribute(*sheet, targetKey_, CurrentLevelValue());
}

void WeaponTransferScroll::Remove(int /*activeTimes*/) {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr) {
        return;
    }
    AddToFloatAttribute(*sheet, sourceKey_, kSourceLoss);
    AddToFloatAttribute(*sheet, targetKey_, -CurrentLevelValue());
}

std::shared_ptr<BaseGameScroll> MakeWeaponStatScroll(const std::string& className,
                                                     const std::string& assetName) {
    // These names have no entry in the table, so without this scan they would end as null.
    for (const SpecialClass& special : kSpecialClasses) {
        if (className != special.className) {
            continue;
        }
        // The flag decides both the class made and how its two keys are understood.
        if (special.transfer) {
            return std::make_shared<WeaponTransferScroll>(assetName, className, special.first,
                                                          special.second);
        }
        return std::make_shared<SpeedToDmgScroll>(assetName, className, special.first,
                                                  special.second);
    }
    const auto& classes = WeaponClasses();
    auto it = classes.find(className);
    if (it == classes.end()) {
        return nullptr;
    }
    const WeaponClass& c = it->second;
    // The own field starts at 0, which is no usable factor: a heavy scroll leaves the cooldown
    // alone until its row supplies one, though its damage change still applies.
    return std::make_shared<WeaponStatScroll>(assetName, className, c.valueName, c.changes,
                                              c.fieldName, 0.0f);
}

// Special names come first in the order of their array, then the table's names in the map's sorted
// order.
std::vector<std::string> WeaponStatScrollClasses() {
    std::vector<std::string> names;
    for (const SpecialClass& special : kSpecialClasses) {
        names.emplace_back(special.className);
    }
    for (const auto& [name, weaponClass] : WeaponClasses()) {
        names.push_back(name);
    }
    return names;
}

}  // namespace Quarn::Game
