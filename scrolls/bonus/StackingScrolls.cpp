// StackingScrolls: bonuses built up by boss kills, kills and new areas, and heals on kills.
#include "scrolls/bonus/StackingScrolls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/Log.h"
#include "framework/events/BusEvents.h"
#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "run/buffs/TempBuffManager.h"
#include "run/buffs/TempBuffName.h"
#include "run/formula/GameFormula.h"
#include "scrolls/bonus/DamageHookScrolls.h"
#include "scrolls/bonus/ScrollClassTable.h"
#include "scrolls/core/ScrollSaveValue.h"
#include "scrolls/timed/TimedBuffScrolls.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"

namespace Quarn::Game {

namespace {

// Turns kills, boss deaths and area changes into growing bonuses or heals. OnTrigger in the base
// calls Listen, which puts handlers into events of the run, the hero, the buff manager or the bus.
// A handler then raises a stack up to its cap and passes the new total to a temporary buff;
// DamageStackScroll also raises the player's sheet. The two healing scrolls compute an amount at
// each kill and send it out through a hero event. After a restore, Restored gives the saved
// stack's effect again without waiting for another event.
constexpr std::array<std::pair<std::string_view, ScrollMaker>, 8> kClasses = {{
    {"BountyHunterScroll", &MakeScrollOf<BountyHunterScroll>},
    {"DungeonExpertScroll", &MakeScrollOf<DungeonExpertScroll>},
    {"BossCritDmgStackScroll", &MakeScrollOf<BossCritDmgStackScroll>},
    {"DoubleEdgeBladeScroll", &MakeScrollOf<DoubleEdgeBladeScroll>},
    {"ArrowKillBoostScroll", &MakeScrollOf<ArrowKillBoostScroll>},
    {"SwordKillBoostScroll", &MakeScrollOf<SwordKillBoostScroll>},
    {"BattleFieldVeteranScroll", &MakeScrollOf<BattleFieldVeteranScroll>},
    {"CloseRangeHealScroll", &MakeScrollOf<CloseRangeHealScroll>},
}};

void AddRunLongBuff(const BaseGameScroll& scroll, const char* source, const char* key, float value,
                    bool hideIcon) {
    // Without a buff manager the bonus is kept in the caller's stack but no buff is given.
    if (TempBuffManager* buffs = RunTempBuffs(scroll)) {
        buffs->AddBuff(source, key, value, kRunLongBuffSeconds, hideIcon);
    }
}

// Adds to whatever the attribute holds now, so callers must pass only the part not yet added.
void AddToAttribute(Framework::PlayerAttribute<float>& attribute, float amount) {
    attribute.SetValue(attribute.Value() + amount);
}

/// The next step of a bonus that grows by step up to cap: the step taken, 0 at the cap.
float CappedStep(float& current, float step, float cap) {
    // The last step is cut to fit: at 0.875 with a step of 0.25 and a cap of 1, only 0.125 is
    // taken. A current value above the cap would give a negative step, so Raise checks for that
    // first.
    const float taken = std::min(step, cap - current);
    current += taken;
    return taken;
}

}  // namespace

// --- DamageStackScroll ---

DamageStackScroll::DamageStackScroll(std::string assetName, bool withPets, const char* source)
    : StackingScroll(std::move(assetName)), withPets_(withPets), source_(source) {
    // The cap is a function because a restore must ask for the maximum at that time, not at
    // construction.
    SavedStack(currentMultiplier, 0.0f, [this] { return maxMultiplier(); });
}

void DamageStackScroll::ReadOwnFields(RowReader& row) {
    row.Read("dmgMultiplier", dmgMultiplier);
}

// At exactly the cap the step is 0, yet Add still runs and gives the buff again; above the cap
// nothing happens at all.
void DamageStackScroll::Raise() {
    if (currentMultiplier > maxMultiplier()) {
        return;
    }
    Add(CappedStep(currentMultiplier, dmgMultiplier, maxMultiplier()));
}

void DamageStackScroll::Restored() {
    // A restore treats the whole stack as a single step, since the sheet is raised by increments.
    Add(currentMultiplier);
}

// The sheet gets the step and the buff gets the running total: with a step of 0.25 that brings the
// stack to 0.75, the attributes rise by 0.25 and the buff is given 0.75.
void DamageStackScroll::Add(float step) {
    if (PlayerData* sheet = RunSheet()) {
        AddToAttribute(sheet->Skill_DmgMultiplier, step);
        if (withPets_) {
            AddToAttribute(sheet->Pet_DmgMultiplier, step);
        }
    }
    AddRunLongBuff(*this, source_, "NormalAtk_DmgMultiplier", currentMultiplier, false);
}

// --- BountyHunterScroll ---

BountyHunterScroll::BountyHunterScroll(std::string assetName)
    : DamageStackScroll(std::move(assetName), true, TempBuffName::BountyHunter) {}

// Small and big boss deaths are separate events, so both need a hook; either one raises the stack
// by one step.
void BountyHunterScroll::Listen(GameManager& run) {
    hooks_.Hook(run, run.OnSmallBossDeath, this, &BountyHunterScroll::OnBossDeath);
    hooks_.Hook(run, run.OnBigBossDeath, this, &BountyHunterScroll::OnBossDeath);
}

void BountyHunterScroll::OnBossDeath(BaseEnemy* /*enemy*/) {
    Raise();
}

// --- DungeonExpertScroll ---

DungeonExpertScroll::DungeonExpertScroll(std::string assetName)
    : DamageStackScroll(std::move(assetName), false, TempBuffName::DungeonExpert) {}

void DungeonExpertScroll::Listen(GameManager& /*run*/) {
    // A bus subscription is not replaced by a second one, so a second grant starts over.
    hooks_.Clear();
    // The area change comes over the bus, not from the run object, so the subscription is held by
    // Keep until hooks_ is cleared.
    hooks_.Keep(
        Bus::Subscribe<Bus::Named<"TriggerNextArea">>(this, &DungeonExpertScroll::AddPlayerDmg));
}

void DungeonExpertScroll::AddPlayerDmg(Event::EventArgs& /*args*/) {
    Raise();
}

// --- BossCritDmgStackScroll ---

BossCritDmgStackScroll::BossCritDmgStackScroll(std::string assetName)
    : StackingScroll(std::move(assetName)) {
    SavedStack(curAddValue, 0.0f, [this] { return maxCritDmg(); });
}

void BossCritDmgStackScroll::Listen(GameManager& run) {
    hooks_.Hook(run, run.OnSmallBossDeath, this, &BossCritDmgStackScroll::AddCritDmg);
    hooks_.Hook(run, run.OnBigBossDeath, this, &BossCritDmgStackScroll::AddCritDmg);
}

void BossCritDmgStackScroll::Restored() {
    // Only the buff carries this bonus, so giving the restored total is enough and no sheet
    // attribute is raised.
    AddRunLongBuff(*this, TempBuffName::BossCritDmgStack, "CritDmgMulti", curAddValue, false);
}

void BossCritDmgStackScroll::ReadOwnFields(RowReader& row) {
    row.Read("addCritDmgStep", addCritDmgStep);
}

void BossCritDmgStackScroll::AddCritDmg(BaseEnemy* /*enemy*/) {
    const float cap = maxCritDmg();
    // Once the cap is reached, further boss deaths leave the buff alone, unlike
    // DamageStackScroll::Raise.
    if (curAddValue >= cap) {
        return;
    }
    // The total is held at the cap: 0.875 plus a step of 0.25 with a cap of 1 becomes 1.
    curAddValue = curAddValue + addCritDmgStep > cap ? cap : curAddValue + addCritDmgStep;
    AddRunLongBuff(*this, TempBuffName::BossCritDmgStack, "CritDmgMulti", curAddValue, false);
}

// --- DoubleEdgeBladeScroll ---

DoubleEdgeBladeScroll::DoubleEdgeBladeScroll(std::string assetName)
    : StackingScroll(std::move(assetName)) {
    // The damage taken never falls below the plain damage; the bonus keeps to its cap.
    SavedStack(getHurtMulti, 1.0f);
    // The lambda reads maxEnhanceRate at restore time; a copy taken here would hold the value from
    // before ReadOwnFields. This stack is also second in the save record, after getHurtMulti, so
    // swapping the declarations would mix up the numbers of existing saves.
    SavedStack(dmgEnhance, 0.0f, [this] { return maxEnhanceRate; });
}

void DoubleEdgeBladeScroll::Listen(GameManager& run) {
    hooks_.Hook(run, run.OnEnemyDeath, this, &DoubleEdgeBladeScroll::OnEnemyDeath);
}

void DoubleEdgeBladeScroll::ReadOwnFields(RowReader& row) {
    row.Read("getHurtEnhanceRate", getHurtEnhanceRate).Read("maxEnhanceRate", maxEnhanceRate);
}

void DoubleEdgeBladeScroll::OnEnemyDeath(BaseEnemy* /*enemy*/) {
    // One test governs both stacks, so the drawback stops growing with the bonus. With steps of
    // 0.25 bonus and 0.125 hurt and a maximum of 0.5, two kills give 0.5 and 1.25, and a third
    // changes neither. A bonus step cut short by the cap still costs a full hurt step.
    if (dmgEnhance < maxEnhanceRate) {
        getHurtMulti += getHurtEnhanceRate;
        dmgEnhance = std::min(dmgEnhance + dmgEnhanceRate(), maxEnhanceRate);
    }
    if (gameManager.Get() == nullptr) {
        return;
    }
    // Runs at every kill within a run, even after the stacks have stopped growing.
    ApplyBuffs();
}

// Three buffs share one source name; only the first shows its icon, so the player sees a single
// entry.
void DoubleEdgeBladeScroll::ApplyBuffs() {
    AddRunLongBuff(*this, TempBuffName::DoubleEdgeBlade, "NormalAtk_DmgMultiplier", dmgEnhance,
                   false);
    AddRunLongBuff(*this, TempBuffName::DoubleEdgeBlade, "Skill_DmgMultiplier", dmgEnhance, true);
    AddRunLongBuff(*this, TempBuffName::DoubleEdgeBlade, "DefMultiplier", getHurtMulti, true);
}

// --- KillBoostScroll ---

KillBoostScroll::KillBoostScroll(std::string assetName, bool bySword)
    : StackingScroll(std::move(assetName)), bySword_(bySword) {
    // Declared with Stack, not SavedStack, so the record does not keep it and the scroll is
    // restored by plain grants.
    Stack(curBoostMulti, 0.0f);
}

// GiveTempBuff and ResetCurBoostMulti must use the same name, or the stack would not be cleared
// when its own buff runs out.
const char* KillBoostScroll::Source() const {
    return bySword_ ? TempBuffName::SwordKillBoost : TempBuffName::ArrowKillBoost;
}

void KillBoostScroll::Listen(GameManager& run) {
    BaseHero* hero = RunHeroOrNull(&run);
    // With no hero there is no kill event to hook, so the time-up hook is skipped too.
    if (hero == nullptr) {
        return;
    }
    if (bySword_) {
        hooks_.Hook(*hero, hero->OnSwordKillEnemy, this, &KillBoostScroll::SwordKill);
    } else {
        hooks_.Hook(*hero, hero->OnArrowKillEnemy, this, &KillBoostScroll::ArrowKill);
    }
    if (TempBuffManager* buffs = RunTempBuffs(*this)) {
        // Ties the stack to the buff's life: without this hook, a kill after the buff ended would
        // carry on from the old total.
        hooks_.Hook(*buffs, buffs->OnTempBuffTimeUp, this, &KillBoostScroll::ResetCurBoostMulti);
    }
}

void KillBoostScroll::ReadOwnFields(RowReader& row) {
    row.Read("buffKey", buffKey)
        .Read("maxBoostMulti", maxBoostMulti)
        .Read("buffExistTime", buffExistTime);
}

void KillBoostScroll::ArrowKill(BaseEnemy* /*enemy*/) {
    GiveTempBuff();
}

void KillBoostScroll::SwordKill(BaseEnemy* /*enemy*/, FlySword* /*sword*/) {
    GiveTempBuff();
}

void KillBoostScroll::GiveTempBuff() {
    // With a step of 0.25 and a maximum of 0.6, three kills give 0.25, 0.5 and then 0.6.
    curBoostMulti = std::min(curBoostMulti + buffValueStep(), maxBoostMulti);
    // An empty buffKey still lets the stack grow, but no buff is given.
    if (buffKey.empty()) {
        return;
    }
    if (TempBuffManager* buffs = RunTempBuffs(*this)) {
        // Passes the total with the row's buffExistTime, not the run-long duration used by the
        // other stacks.
        buffs->AddBuff(Source(), buffKey, curBoostMulti, buffExistTime, false);
    }
}

void KillBoostScroll::ResetCurBoostMulti(const std::string& buffSourceName) {
    // The event names the source whose time is up, so those of other scrolls are ignored.
    if (buffSourceName == Source()) {
        curBoostMulti = 0.0f;
    }
}

// --- BattleFieldVeteranScroll ---

void BattleFieldVeteranScroll::Listen(GameManager& run) {
    hooks_.Hook(run, run.OnEnemyDeath, this, &BattleFieldVeteranScroll::OnEnemyDeath);
}

void BattleFieldVeteranScroll::OnEnemyDeath(BaseEnemy* enemy) {
    PlayerData* sheet = RunSheet();
    BaseHero* hero = RunHeroOrNull(gameManager.Get());
    if (sheet == nullptr || hero == nullptr || enemy == nullptr) {
        return;
    }
    // The heal is the smaller of a share of the player's sheet health and a tenth of the dead
    // enemy's maximum: health 1000 at a rate of 0.02 gives 20, an enemy with 150 gives 15, so 15
    // is healed.
    const float a = static_cast<float>(
        GameFormula::Round(addHealthRate() * static_cast<float>(sheet->Health.Value())));
    const float b = static_cast<float>(enemy->MaxHealth()) * 0.1f;
    // The cast drops the fraction, so an enemy with a maximum of 9 gives 0.9, which becomes 0 and
    // heals nothing.
    const auto heal = static_cast<std::int64_t>(std::min(a, b));
    if (heal >= 1) {
        hero->OnLifeSteal.Invoke(heal);
    }
}

// --- CloseRangeHealScroll ---

void CloseRangeHealScroll::Listen(GameManager& run) {
    if (BaseHero* hero = RunHeroOrNull(&run)) {
        hooks_.Hook(*hero, hero->OnArrowKillEnemy, this, &CloseRangeHealScroll::CheckEnemyDist);
    }
}

void CloseRangeHealScroll::ReadOwnFields(RowReader& row) {
    row.Read("healDist", healDist).Read("hpEnhancedRate", hpEnhancedRate);
}

void CloseRangeHealScroll::CheckEnemyDist(BaseEnemy* enemy) {
    PlayerData* sheet = RunSheet();
    BaseHero* hero = RunHeroOrNull(gameManager.Get());
    // The null checks must come before the distance test, because HeroEnemyDistance answers 0 for
    // a missing side and that would count as close.
    if (enemy == nullptr || sheet == nullptr || hero == nullptr) {
        return;
    }
    // The kill must be strictly nearer than healDist; a NaN distance is refused as well.
    if (!(healDist > HeroEnemyDistance(enemy, hero))) {
        return;
    }
    // Rounded first, then capped: health 1000 at a rate of 0.05 gives 50, and an addMax of 30
    // holds it to 30.
    const std::int64_t heal = std::min(
        GameFormula::Round(hpEnhancedRate * static_cast<float>(sheet->Health.Value())), addMax());
    // A heal never takes health away, whatever the asset's numbers say.
    if (heal > 0) {
        // Sent as a health change marked Scroll_Heal, whereas BattleFieldVeteranScroll goes
        // through OnLifeSteal.
        hero->OnHealthValueChange.Invoke(nullptr, DamageOrigin::Scroll_Heal, heal, false, false);
    }
}

std::shared_ptr<BaseGameScroll> MakeStackingScroll(const std::string& className,
                                                   const std::string& assetName) {
    return MakeFromTable(kClasses, className, assetName);
}

}  // namespace Quarn::Game
