// CounterScrolls: scrolls whose bonus counts kills, owned scrolls, hits or revives.
#include "scrolls/counters/CounterScrolls.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/PlayData.h"
#include "run/PlayerData.h"
#include "run/status/AbnormalStatusData.h"
#include "run/weapons/FlySword.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/counters/ScrollBuffs.h"

namespace Quarn::Game {

namespace {

// Each scroll here starts in OnTrigger, which hooks handlers to events of the run, its scroll
// manager or its hero, and ends in Remove, which clears those hooks. In between, the handlers keep
// a count and write the resulting bonus as a run-long buff, or act directly on the enemy or sword
// that was hit. LifeStrawScroll hooks nothing and changes the hero sheet instead. Scrolls with
// resume data run OnTrigger first in LoadRecover and then put the saved numbers on top. The
// constants below name the buff sources and a shared key; removal goes by source, so two scrolls
// can both raise CritRate without undoing each other.
const std::string kCurseCount = "Scroll_CurseCount";
const std::string kCritStack = "Scroll_EnemyCritRateStack";
const std::string kWealth = "Scroll_WealthHarvest";
const std::string kCollector = "Scroll_ScrollCollector";
const std::string kCritRate = "CritRate";

// Layers of the target scroll last for the rest of the run.
constexpr float kLayerSeconds = 99999.0f;

// Null when there is no run, so callers check one pointer instead of two.
ScrollManager* RunScrolls(GameManager* run) {
    return run != nullptr ? run->m_ScrollManager.Get() : nullptr;
}

}  // namespace

// --- CurseCountScroll ---

CurseCountScroll::CurseCountScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}

// Writes the whole bonus for the current count, not a step: 3 curses at a value of 0.1 give 0.3.
// Both keys share one source, so a single RemoveScrollBuff undoes the pair.
void CurseCountScroll::Refresh() {
    const float bonus = CurrentLevelValue() * static_cast<float>(curseCnt);
    AddScrollBuff(kCurseCount, "NormalAtk_FinalAtkMultiplier", bonus, kRunLongBuffSeconds);
    AddScrollBuff(kCurseCount, "Skill_FinalAtkMultiplier", bonus, kRunLongBuffSeconds);
}

// Takes the count afresh from the scroll manager, so whatever an earlier grant left in curseCnt
// does not matter. From then on the two hooks keep it in step by adding or taking one, without
// another full count.
void CurseCountScroll::OnTrigger() {
    ScrollManager* scrolls = RunScrolls(gameManager.Get());
    curseCnt = scrolls != nullptr ? scrolls->GetValidScrollAmount(ScrollType::Curse) : 0;
    Refresh();
    if (scrolls != nullptr) {
        hooks_.Hook(*scrolls, scrolls->OnTriggerScroll, this,
                    &CurseCountScroll::CurseCountUpdateEvent);
        hooks_.Hook(*scrolls, scrolls->OnRemoveScroll, this,
                    &CurseCountScroll::CurseCountRemoveEvent);
    }
}

// curseCnt may stay stale here, because the next OnTrigger counts again.
void CurseCountScroll::Remove(int /*activeTimes*/) {
    RemoveScrollBuff(kCurseCount);
    hooks_.Clear();
}

void CurseCountScroll::ResetValue() {
    curseCnt = 0;
}

void CurseCountScroll::CurseCountUpdateEvent(BaseGameScroll* scroll) {
    // The grant of this scroll itself was counted by OnTrigger when it is a curse.
    if (scroll == nullptr || scroll == this || scroll->ScrollType != ScrollType::Curse) {
        return;
    }
    ++curseCnt;
    Refresh();
}

// Mirrors CurseCountUpdateEvent: both must skip the same scrolls, or the count drifts away from
// what is owned.
void CurseCountScroll::CurseCountRemoveEvent(BaseGameScroll* scroll) {
    if (scroll == nullptr || scroll == this || scroll->ScrollType != ScrollType::Curse) {
        return;
    }
    --curseCnt;
    Refresh();
}

// --- LifeStrawScroll ---

LifeStrawScroll::LifeStrawScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}

void LifeStrawScroll::OnTrigger() {
    if (PlayerData* sheet = RunSheet()) {
        sheet->ReviveTimes = sheet->ReviveTimes + addReviveTimes();
    }
}

void LifeStrawScroll::Remove(int /*activeTimes*/) {
    PlayerData* sheet = RunSheet();
    const int given = addReviveTimes();
    if (sheet != nullptr && sheet->ReviveTimes - given > 0) {
        sheet->ReviveTimes = sheet->ReviveTimes - given;
    }
}

// The number saved is the sheet's tally of revives used, not a field of this scroll; LoadRecover
// takes it off again.
ScrollExtraData LifeStrawScroll::GetSaveData() {
    PlayerData* sheet = RunSheet();
    return {sheet != nullptr ? sheet->UseStrawReviveTimes.Value() : 0};
}

// Grants the full amount as a new scroll would, then subtracts what was used: a value of 2 with 1
// used leaves a net gain of 1. If the saved number is unreadable, ResumeCount logs it and the full
// grant stands.
void LifeStrawScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    std::optional<int> used = ResumeCount(args, 0);
    PlayerData* sheet = RunSheet();
    if (used && sheet != nullptr) {
        sheet->ReviveTimes = sheet->ReviveTimes - *used;
    }
}

// --- EnemyCritRateStackScroll ---

EnemyCritRateStackScroll::EnemyCritRateStackScroll(std::string assetName)
    : BaseGameScroll(std::move(assetName)) {}

// Starts from zero on every grant, which is why LoadRecover may restore its numbers only after
// calling this.
void EnemyCritRateStackScroll::OnTrigger() {
    currentAddCritRate = 0.0f;
    killCnt = 0;
    if (GameManager* run = gameManager.Get()) {
        hooks_.Hook(*run, run->OnEnemyDeath, this, &EnemyCritRateStackScroll::OnEnemyDeath);
    }
}

void EnemyCritRateStackScroll::Remove(int /*activeTimes*/) {
    // The bonus gathered so far stays.
    hooks_.Clear();
}

void EnemyCritRateStackScroll::ResetValue() {
    currentAddCritRate = 0.0f;
    killCnt = 0;
}

// killCnt is the remainder toward the next step, not the total: 10 kills at a value of 0.02 save
// as 2 and 0.04. The order must match the indexes LoadRecover reads.
ScrollExtraData EnemyCritRateStackScroll::GetSaveData() {
    return {killCnt, currentAddCritRate};
}

void EnemyCritRateStackScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    std::optional<int> kills = PeekResumeCount(args, 0);
    std::optional<float> rate = PeekResumeFloat(args, 1);
    // Both numbers are read before either is used, so a half-readable record changes nothing and
    // logs one error. The hook from OnTrigger stays, and stacking goes on from zero.
    if (!kills || !rate) {
        LogRecoverError();
        return;
    }
    killCnt = *kills;
    currentAddCritRate = *rate;
    AddScrollBuff(kCritStack, kCritRate, currentAddCritRate, kRunLongBuffSeconds);
}

void EnemyCritRateStackScroll::OnEnemyDeath(BaseEnemy* /*enemy*/) {
    // At the cap, kills are no longer counted either.
    if (currentAddCritRate >= maxAddCritRate) {
        return;
    }
    ++killCnt;
    if (gameManager.Get() != nullptr && killCnt >= everyNKill) {
        // Subtracting keeps kills beyond the fourth, for example when a restored count was already
        // higher; setting zero would lose them.
        killCnt -= everyNKill;
        // The last step is cut to fit the cap: at a value of 0.03 the bonus goes 0.03, 0.06, 0.09,
        // then 0.1.
        currentAddCritRate = std::min(currentAddCritRate + CurrentLevelValue(), maxAddCritRate);
        AddScrollBuff(kCritStack, kCritRate, currentAddCritRate, kRunLongBuffSeconds);
    }
}

// --- WealthHarvestScroll ---

WealthHarvestScroll::WealthHarvestScroll(std::string assetName)
    : BaseGameScroll(std::move(assetName)) {}

// Recomputes the bonus from the full kill count, so 12 kills at a value of 0.01 give 0.12.
void WealthHarvestScroll::Refresh() {
    const float bonus = CurrentLevelValue() * static_cast<float>(killCnt);
    AddScrollBuff(kWealth, "ExtraGoldMulti", bonus, kRunLongBuffSeconds);
}

void WealthHarvestScroll::OnTrigger() {
    // The count goes on across a removal and a later grant in the same run.
    if (GameManager* run = gameManager.Get()) {
        hooks_.Hook(*run, run->OnEnemyDeath, this, &WealthHarvestScroll::AddExtraGoldRate);
    }
}

void WealthHarvestScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void WealthHarvestScroll::ResetValue() {
    killCnt = 0;
}

ScrollExtraData WealthHarvestScroll::GetSaveData() {
    return {killCnt};
}

void WealthHarvestScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    if (std::optional<int> kills = ResumeCount(args, 0)) {
        killCnt = *kills;
        // OnTrigger only hooks the event, so without this the restored bonus would not show until
        // the next kill.
        Refresh();
    }
}

void WealthHarvestScroll::AddExtraGoldRate(BaseEnemy* /*enemy*/) {
    ++killCnt;
    Refresh();
}

// --- ScrollCollectorScroll ---

ScrollCollectorScroll::ScrollCollectorScroll(std::string assetName)
    : BaseGameScroll(std::move(assetName)) {}

// Counts owned scrolls of every type, unlike CurseCountScroll, which passes a type to the manager.
int ScrollCollectorScroll::GetScrollCount() const {
    ScrollManager* scrolls = RunScrolls(gameManager.Get());
    return scrolls != nullptr ? scrolls->GetValidScrollAmount() : 0;
}

void ScrollCollectorScroll::Refresh() {
    const float bonus = CurrentLevelValue() * static_cast<float>(scrollCnt);
    AddScrollBuff(kCollector, kCritRate, bonus, kRunLongBuffSeconds);
}

// Same scheme as CurseCountScroll: one full count now, then the hooks add or take one for each
// later grant or removal.
void ScrollCollectorScroll::OnTrigger() {
    scrollCnt = GetScrollCount();
    Refresh();
    if (ScrollManager* scrolls = RunScrolls(gameManager.Get())) {
        hooks_.Hook(*scrolls, scrolls->OnTriggerScroll, this,
                    &ScrollCollectorScroll::ScrollCountUpdateEvent);
        hooks_.Hook(*scrolls, scrolls->OnRemoveScroll, this,
                    &ScrollCollectorScroll::ScrollCountRemoveEvent);
    }
}

void ScrollCollectorScroll::Remove(int /*activeTimes*/) {
    scrollCnt = GetScrollCount();
    RemoveScrollBuff(kCollector);
    hooks_.Clear();
}

void ScrollCollectorScroll::ResetValue() {
    scrollCnt = 0;
}

void ScrollCollectorScroll::ScrollCountUpdateEvent(BaseGameScroll* scroll) {
    // Its own grant is already in the count OnTrigger took.
    if (scroll == this) {
        return;
    }
    ++scrollCnt;
    Refresh();
}

void ScrollCollectorScroll::ScrollCountRemoveEvent(BaseGameScroll* scroll) {
    if (scroll == this) {
        return;
    }
    --scrollCnt;
    Refresh();
}

// --- TargetDamageUpScroll ---

TargetDamageUpScroll::TargetDamageUpScroll(std::string assetName)
    : BaseGameScroll(std::move(assetName)) {}

// Starts with no hits on record, hooks arrows and swords into the same counter, and puts the
// damage per layer on the hero sheet. The hero and run are checked apart, so the run's hooks are
// made even without a hero.
void TargetDamageUpScroll::OnTrigger() {
    enemyLayerRecords.clear();
    GameManager* run = gameManager.Get();
    BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr;
    if (hero != nullptr) {
        hooks_.Hook(*hero, hero->OnArrowHitEnemy, this, &TargetDamageUpScroll::AddLayer);
        hooks_.Hook(*hero, hero->OnSwordHitEnemy, this, &TargetDamageUpScroll::AddSwordLayer);
    }
    if (run != nullptr) {
        // Enemies come from pools: a body that dies or comes back starts with no hits counted.
        hooks_.Hook(*run, run->OnEnemyDeath, this, &TargetDamageUpScroll::ForgetEnemy);
        hooks_.Hook(*run, run->OnGenerateEnemy, this, &TargetDamageUpScroll::ForgetEnemy);
        run->m_PlayerData().Scroll_TargetDamageLayerMulti.SetValue(CurrentLevelValue());
    }
}

void TargetDamageUpScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
    enemyLayerRecords.clear();
}

void TargetDamageUpScroll::ResetValue() {
    enemyLayerRecords.clear();
}

void TargetDamageUpScroll::ReadOwnFields(RowReader& row) {
    row.Read("eachLayerHits", eachLayerHits).Read("maxLayers", maxLayers);
}

// Looks up with find because operator[] would insert an entry for an enemy never hit.
int TargetDamageUpScroll::HitCount(const BaseEnemy* enemy) const {
    auto it = enemyLayerRecords.find(enemy);
    return it == enemyLayerRecords.end() ? 0 : it->second;
}

// Records are keyed by the enemy's address, which a reused body keeps; left in place, old hits
// would count toward the new enemy's first layer.
void TargetDamageUpScroll::ForgetEnemy(BaseEnemy* enemy) {
    enemyLayerRecords.erase(enemy);
}

void TargetDamageUpScroll::AddLayer(BaseEnemy* enemy, std::int64_t /*damage*/, bool /*isCrit*/,
                                    bool /*isHyperCrit*/) {
    if (enemy == nullptr) {
        return;
    }
    const int hits = ++enemyLayerRecords[enemy];
    // With 5 hits per layer, hits 5, 10 and 15 pass. A step of zero or less lays no layers at all.
    if (eachLayerHits <= 0.0f || std::fmod(static_cast<float>(hits), eachLayerHits) != 0.0f) {
        return;
    }
    // The new total is the enemy's present layers plus one, and that total is what gets cast. With
    // maxLayers at 20, the step from 19 to 20 passes and 21 is refused.
    const int layers = static_cast<int>(enemy->GetStatusValue(EnemyCondition::Scroll_Target)) + 1;
    if (maxLayers < static_cast<float>(layers)) {
        return;
    }
    enemy->AddCastedStatus(AbnormalStatusData(EnemyCondition::Scroll_Target,
                                              static_cast<float>(layers), kLayerSeconds));
}

// Adapts the sword event, which also carries the sword, to AddLayer. Three arrow hits and two
// sword hits on one enemy therefore make five.
void TargetDamageUpScroll::AddSwordLayer(BaseEnemy* enemy, FlySword* /*sword*/, std::int64_t damage,
                                         bool isCrit, bool isHyperCrit) {
    AddLayer(enemy, damage, isCrit, isHyperCrit);
}

// --- SwordCloseCDScroll ---

SwordCloseCDScroll::SwordCloseCDScroll(std::string assetName)
    : BaseGameScroll(std::move(assetName)) {}

void SwordCloseCDScroll::OnTrigger() {
    GameManager* run = gameManager.Get();
    if (BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr) {
        hooks_.Hook(*hero, hero->OnSwordHitEnemy, this, &SwordCloseCDScroll::CheckEnemyDist);
    }
}

void SwordCloseCDScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void SwordCloseCDScroll::ReadOwnFields(RowReader& row) {
    row.Read("triggerDist", triggerDist);
}

void SwordCloseCDScroll::CheckEnemyDist(BaseEnemy* enemy, FlySword* sword, std::int64_t /*damage*/,
                                        bool /*isCrit*/, bool /*isHyperCrit*/) {
    GameManager* run = gameManager.Get();
    BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr;
    if (enemy == nullptr || sword == nullptr || hero == nullptr) {
        return;
    }
    const float d = glm::distance(hero->GetHeroPosition(), enemy->GetTransform().Position());
    // The comparison is strict, so an enemy exactly at triggerDist does not count, and the default
    // of 0 lets nothing through.
    if (triggerDist > d) {
        // A value of 0.3 gives a multiplier of 0.7.
        sword->SetOneTimeCDMultiplier(cdMultiplier());
    }
}

std::shared_ptr<BaseGameScroll> MakeCounterScroll(const std::string& className,
                                                  const std::string& assetName) {
    if (className == "CurseCountScroll") {
        return std::make_shared<CurseCountScroll>(assetName);
    }
    if (className == "LifeStrawScroll") {
        return std::make_shared<LifeStrawScroll>(assetName);
    }
    if (className == "EnemyCritRateStackScroll") {
        return std::make_shared<EnemyCritRateStackScroll>(assetName);
    }
    if (className == "WealthHarvestScroll") {
        return std::make_shared<WealthHarvestScroll>(assetName);
    }
    if (className == "ScrollCollectorScroll") {
        return std::make_shared<ScrollCollectorScroll>(assetName);
    }
    if (className == "TargetDamageUpScroll") {
        return std::make_shared<TargetDamageUpScroll>(assetName);
    }
    if (className == "SwordCloseCDScroll") {
        return std::make_shared<SwordCloseCDScroll>(assetName);
    }
    // Null tells MakeStateScroll to try its next maker.
    return nullptr;
}

}  // namespace Quarn::Game
