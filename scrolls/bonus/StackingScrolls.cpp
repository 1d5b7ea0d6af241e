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

constexpr const char* kRecoverError = "argument error when recover scroll";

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
    if (TempBuffManager* buffs = RunTempBuffs(scroll)) {
        buffs->AddBuff(source, key, value, kRunLongBuffSeconds, hideIcon);
    }
}

void AddToAttribute(Framework::PlayerAttribute<float>& attribute, float amount) {
    attribute.SetValue(attribute.Value() + amount);
}

/// The next step of a bonus that grows by step up to cap: the step taken, 0 at the cap.
float CappedStep(float& current, float step, float cap) {
    const float taken = std::min(step, cap - current);
    current += taken;
    return taken;
}

}  // namespace

// --- BountyHunterScroll ---

void BountyHunterScroll::OnTrigger() {
    if (GameManager* run = gameManager.Get()) {
        hooks_.Hook(*run, run->OnSmallBossDeath, this, &BountyHunterScroll::OnBossDeath);
        hooks_.Hook(*run, run->OnBigBossDeath, this, &BountyHunterScroll::OnBossDeath);
    }
}

void BountyHunterScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void BountyHunterScroll::ResetValue() {
    hooks_.Clear();
    currentMultiplier = 0.0f;
}

ScrollExtraData BountyHunterScroll::GetSaveData() {
    return {currentMultiplier};
}

void BountyHunterScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    const std::optional<float> saved = ScrollSaveValue::FloatAt(args, 0);
    if (!saved) {
        Engine::Log::Error(kRecoverError);
        return;
    }
    // A record cannot lift the bonus past what the scroll can reach.
    currentMultiplier = std::clamp(*saved, 0.0f, std::max(maxMultiplier(), 0.0f));
    if (PlayerData* sheet = RunSheet()) {
        AddToAttribute(sheet->Skill_DmgMultiplier, currentMultiplier);
        AddToAttribute(sheet->Pet_DmgMultiplier, currentMultiplier);
    }
    AddRunLongBuff(*this, TempBuffName::BountyHunter, "NormalAtk_DmgMultiplier", currentMultiplier,
                   false);
}

void BountyHunterScroll::ReadOwnFields(RowReader& row) {
    row.Read("dmgMultiplier", dmgMultiplier);
}

void BountyHunterScroll::OnBossDeath(BaseEnemy* /*enemy*/) {
    if (currentMultiplier > maxMultiplier()) {
        return;
    }
    const float step = CappedStep(currentMultiplier, dmgMultiplier, maxMultiplier());
    if (PlayerData* sheet = RunSheet()) {
        AddToAttribute(sheet->Skill_DmgMultiplier, step);
        AddToAttribute(sheet->Pet_DmgMultiplier, step);
    }
    AddRunLongBuff(*this, TempBuffName::BountyHunter, "NormalAtk_DmgMultiplier", currentMultiplier,
                   false);
}

// --- DungeonExpertScroll ---

void DungeonExpertScroll::OnTrigger() {
    if (gameManager.Get() == nullptr) {
        return;
    }
    hooks_.Clear();
    hooks_.Keep(
        Bus::Subscribe<Bus::Named<"TriggerNextArea">>(this, &DungeonExpertScroll::AddPlayerDmg));
}

void DungeonExpertScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void DungeonExpertScroll::ResetValue() {
    hooks_.Clear();
    currentMultiplier = 0.0f;
}

ScrollExtraData DungeonExpertScroll::GetSaveData() {
    return {currentMultiplier};
}

void DungeonExpertScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    const std::optional<float> saved = ScrollSaveValue::FloatAt(args, 0);
    if (!saved) {
        Engine::Log::Error(kRecoverError);
        return;
    }
    currentMultiplier = std::clamp(*saved, 0.0f, std::max(maxMultiplier(), 0.0f));
    if (PlayerData* sheet = RunSheet()) {
        AddToAttribute(sheet->Skill_DmgMultiplier, currentMultiplier);
    }
    AddRunLongBuff(*this, TempBuffName::DungeonExpert, "NormalAtk_DmgMultiplier", currentMultiplier,
                   false);
}

void DungeonExpertScroll::ReadOwnFields(RowReader& row) {
    row.Read("dmgMultiplier", dmgMultiplier);
}

void DungeonExpertScroll::AddPlayerDmg(Event::EventArgs& /*args*/) {
    if (currentMultiplier > maxMultiplier()) {
        return;
    }
    const float step = CappedStep(currentMultiplier, dmgMultiplier, maxMultiplier());
    if (PlayerData* sheet = RunSheet()) {
        AddToAttribute(sheet->Skill_DmgMultiplier, step);
    }
    AddRunLongBuff(*this, TempBuffName::DungeonExpert, "NormalAtk_DmgMultiplier", currentMultiplier,
                   false);
}

// --- BossCritDmgStackScroll ---

void BossCritDmgStackScroll::OnTrigger() {
    if (GameManager* run = gameManager.Get()) {
        hooks_.Hook(*run, run->OnSmallBossDeath, this, &BossCritDmgStackScroll::AddCritDmg);
        hooks_.Hook(*run, run->OnBigBossDeath, this, &BossCritDmgStackScroll::AddCritDmg);
    }
}

void BossCritDmgStackScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void BossCritDmgStackScroll::ResetValue() {
    hooks_.Clear();
    curAddValue = 0.0f;
}

ScrollExtraData BossCritDmgStackScroll::GetSaveData() {
    return {curAddValue};
}

void BossCritDmgStackScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    // A whole value (0 or 1) comes back from the record as an int: it is read by its value.
    const std::optional<float> saved = ScrollSaveValue::FloatAt(args, 0);
    if (!saved) {
        Engine::Log::Error(kRecoverError);
        return;
    }
    curAddValue = std::clamp(*saved, 0.0f, std::max(maxCritDmg(), 0.0f));
    AddRunLongBuff(*this, TempBuffName::BossCritDmgStack, "CritDmgMulti", curAddValue, false);
}

void BossCritDmgStackScroll::ReadOwnFields(RowReader& row) {
    row.Read("addCritDmgStep", addCritDmgStep);
}

void BossCritDmgStackScroll::AddCritDmg(BaseEnemy* /*enemy*/) {
    const float cap = maxCritDmg();
    if (curAddValue >= cap) {
        return;
    }
    curAddValue = curAddValue + addCritDmgStep > cap ? cap : curAddValue + addCritDmgStep;
    AddRunLongBuff(*this, TempBuffName::BossCritDmgStack, "CritDmgMulti", curAddValue, false);
}

// --- DoubleEdgeBladeScroll ---

void DoubleEdgeBladeScroll::OnTrigger() {
    if (GameManager* run = gameManager.Get()) {
        hooks_.Hook(*run, run->OnEnemyDeath, this, &DoubleEdgeBladeScroll::OnEnemyDeath);
    }
}

void DoubleEdgeBladeScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void DoubleEdgeBladeScroll::ResetValue() {
    hooks_.Clear();
    getHurtMulti = 1.0f;
    dmgEnhance = 0.0f;
}

ScrollExtraData DoubleEdgeBladeScroll::GetSaveData() {
    return {getHurtMulti, dmgEnhance};
}

void DoubleEdgeBladeScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    const std::optional<float> hurt = ScrollSaveValue::FloatAt(args, 0);
    const std::optional<float> enhance = ScrollSaveValue::FloatAt(args, 1);
    if (!hurt || !enhance) {
        Engine::Log::Error(kRecoverError);
        return;
    }
    // The damage taken never falls below the plain damage; the bonus keeps to its cap.
    getHurtMulti = std::max(*hurt, 1.0f);
    dmgEnhance = std::clamp(*enhance, 0.0f, std::max(maxEnhanceRate, 0.0f));
    ApplyBuffs();
}

void DoubleEdgeBladeScroll::ReadOwnFields(RowReader& row) {
    row.Read("getHurtEnhanceRate", getHurtEnhanceRate).Read("maxEnhanceRate", maxEnhanceRate);
}

void DoubleEdgeBladeScroll::OnEnemyDeath(BaseEnemy* /*enemy*/) {
    if (dmgEnhance < maxEnhanceRate) {
        getHurtMulti += getHurtEnhanceRate;
        dmgEnhance = std::min(dmgEnhance + dmgEnhanceRate(), maxEnhanceRate);
    }
    if (gameManager.Get() == nullptr) {
        return;
    }
    ApplyBuffs();
}

void DoubleEdgeBladeScroll::ApplyBuffs() {
    AddRunLongBuff(*this, TempBuffName::DoubleEdgeBlade, "NormalAtk_DmgMultiplier", dmgEnhance,
                   false);
    AddRunLongBuff(*this, TempBuffName::DoubleEdgeBlade, "Skill_DmgMultiplier", dmgEnhance, true);
    AddRunLongBuff(*this, TempBuffName::DoubleEdgeBlade, "DefMultiplier", getHurtMulti, true);
}

// --- KillBoostScroll ---

KillBoostScroll::KillBoostScroll(std::string assetName, bool bySword)
    : BaseGameScroll(std::move(assetName)), bySword_(bySword) {}

const char* KillBoostScroll::Source() const {
    return bySword_ ? TempBuffName::SwordKillBoost : TempBuffName::ArrowKillBoost;
}

void KillBoostScroll::OnTrigger() {
    BaseHero* hero = RunHeroOrNull(gameManager.Get());
    if (hero == nullptr) {
        return;
    }
    if (bySword_) {
        hooks_.Hook(*hero, hero->OnSwordKillEnemy, this, &KillBoostScroll::SwordKill);
    } else {
        hooks_.Hook(*hero, hero->OnArrowKillEnemy, this, &KillBoostScroll::ArrowKill);
    }
    if (TempBuffManager* buffs = RunTempBuffs(*this)) {
        hooks_.Hook(*buffs, buffs->OnTempBuffTimeUp, this, &KillBoostScroll::ResetCurBoostMulti);
    }
}

void KillBoostScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void KillBoostScroll::ResetValue() {
    hooks_.Clear();
    curBoostMulti = 0.0f;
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
    curBoostMulti = std::min(curBoostMulti + buffValueStep(), maxBoostMulti);
    if (buffKey.empty()) {
        return;
    }
    if (TempBuffManager* buffs = RunTempBuffs(*this)) {
        buffs->AddBuff(Source(), buffKey, curBoostMulti, buffExistTime, false);
    }
}

void KillBoostScroll::ResetCurBoostMulti(const std::string& buffSourceName) {
    if (buffSourceName == Source()) {
        curBoostMulti = 0.0f;
    }
}

// --- BattleFieldVeteranScroll ---

void BattleFieldVeteranScroll::OnTrigger() {
    if (GameManager* run = gameManager.Get()) {
        hooks_.Hook(*run, run->OnEnemyDeath, this, &BattleFieldVeteranScroll::OnEnemyDeath);
    }
}

void BattleFieldVeteranScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void BattleFieldVeteranScroll::ResetValue() {
    hooks_.Clear();
}

void BattleFieldVeteranScroll::OnEnemyDeath(BaseEnemy* enemy) {
    PlayerData* sheet = RunSheet();
    BaseHero* hero = RunHeroOrNull(gameManager.Get());
    if (sheet == nullptr || hero == nullptr || enemy == nullptr) {
        return;
    }
    const float a = static_cast<float>(
        GameFormula::Round(addHealthRate() * static_cast<float>(sheet->Health.Value())));
    const float b = static_cast<float>(enemy->MaxHealth()) * 0.1f;
    const auto heal = static_cast<std::int64_t>(std::min(a, b));
    if (heal >= 1) {
        hero->OnLifeSteal.Invoke(heal);
    }
}

// --- CloseRangeHealScroll ---

void CloseRangeHealScroll::OnTrigger() {
    BaseHero* hero = RunHeroOrNull(gameManager.Get());
    if (hero != nullptr) {
        hooks_.Hook(*hero, hero->OnArrowKillEnemy, this, &CloseRangeHealScroll::CheckEnemyDist);
    }
}

void CloseRangeHealScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void CloseRangeHealScroll::ResetValue() {
    hooks_.Clear();
}

void CloseRangeHealScroll::ReadOwnFields(RowReader& row) {
    row.Read("healDist", healDist).Read("hpEnhancedRate", hpEnhancedRate);
}

void CloseRangeHealScroll::CheckEnemyDist(BaseEnemy* enemy) {
    PlayerData* sheet = RunSheet();
    BaseHero* hero = RunHeroOrNull(gameManager.Get());
    if (enemy == nullptr || sheet == nullptr || hero == nullptr) {
        return;
    }
    if (!(healDist > HeroEnemyDistance(enemy, hero))) {
        return;
    }
    const std::int64_t heal = std::min(
        GameFormula::Round(hpEnhancedRate * static_cast<float>(sheet->Health.Value())), addMax());
    // A heal never takes health away, whatever the asset's numbers say.
    if (heal > 0) {
        hero->OnHealthValueChange.Invoke(nullptr, DamageOrigin::Scroll_Heal, heal, false, false);
    }
}

std::shared_ptr<BaseGameScroll> MakeStackingScroll(const std::string& className,
                                                   const std::string& assetName) {
    return MakeFromTable(kClasses, className, assetName);
}

}  // namespace Quarn::Game
