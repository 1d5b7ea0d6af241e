// HurtScrolls: scrolls that answer the hero being hurt or healed, or hurt it for attack.
#include "scrolls/hurt/HurtScrolls.h"

#include <cmath>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/World.h"
#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/PlayData.h"
#include "run/PlayerData.h"
#include "run/formula/GameFormula.h"
#include "run/pools/EffectPoolManager.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/counters/ScrollBuffs.h"

namespace Quarn::Game {

namespace {

// Gives scrolls whose effects are driven by the hero's health: a buff for staying unhurt, defence
// after a hurt, healing after a boss fight, attack paid for with health, and lost or gained health
// thrown back at enemies. OnTrigger ties a scroll to events of the current run, the handlers then
// do the work, and Remove ends those ties. In the handlers that read an amount, a loss is negative
// and a gain positive. The scrolls meet through the run: the drain of PainRoadScroll carries the
// origin Scroll_Hurt, which NoHurtBoostScroll leaves out of its count.
const std::string kNoHurt = "Scroll_NoHurtBoost";
const std::string kHardDefense = "Scroll_HardDefense";
// More than eleven days, so in practice the buff ends through RemoveBuff and not by running out.
constexpr float kNoHurtSeconds = 999999.0f;
constexpr float kReboundFxSeconds = 0.25f;

// Folds "no run" and "a run without a scroll manager" into one null, so callers need a single test
// before they hook.
ScrollManager* RunScrolls(GameManager* run) {
    return run != nullptr ? run->m_ScrollManager.Get() : nullptr;
}

}  // namespace

// --- NoHurtBoostScroll ---

NoHurtBoostScroll::NoHurtBoostScroll(std::string assetName)
    : BaseGameScroll(std::move(assetName)) {}

// Starts the streak from zero. The handlers are hooked only when both the run and its scroll
// manager exist, since the count needs the manager's seconds as well as the run's hurts.
void NoHurtBoostScroll::OnTrigger() {
    isActive = false;
    noHurtCountPerSec = 0;
    GameManager* run = gameManager.Get();
    if (ScrollManager* scrolls = RunScrolls(run)) {
        hooks_.Hook(*run, run->OnGameRestart, this, &NoHurtBoostScroll::ResetScroll);
        hooks_.Hook(*scrolls, scrolls->PerSecondEvent, this, &NoHurtBoostScroll::OnPerSecond);
        hooks_.Hook(*run, run->OnPlayerGetHurt, this, &NoHurtBoostScroll::OnGetHurt);
    }
}

void NoHurtBoostScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

ScrollExtraData NoHurtBoostScroll::GetSaveData() {
    return {noHurtCountPerSec};
}

// Order matters: the value must be current before TriggerBuff reads it, and OnTrigger zeroes the
// count, so the saved one is put back afterwards. With 10 seconds required, a saved 12 gives the
// buff at once, while a saved 7 needs three more seconds. Without a saved count the streak starts
// at zero.
void NoHurtBoostScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    if (std::optional<int> count = ResumeCount(args, 0)) {
        noHurtCountPerSec = *count;
        if (noHurtRequireCountPerSec <= static_cast<float>(noHurtCountPerSec)) {
            TriggerBuff();
        }
    }
}

void NoHurtBoostScroll::ReadOwnFields(RowReader& row) {
    row.Read("noHurtRequireCountPerSec", noHurtRequireCountPerSec);
}

void NoHurtBoostScroll::ResetScroll() {
    isActive = false;
    noHurtCountPerSec = 0;
}

void NoHurtBoostScroll::OnPerSecond() {
    ++noHurtCountPerSec;
    // The isActive test keeps a long streak from adding the buff again every second after the
    // threshold.
    if (!isActive && noHurtRequireCountPerSec <= static_cast<float>(noHurtCountPerSec)) {
        TriggerBuff();
    }
}

// Both multipliers go in under the one name that RemoveBuff later hands back, so a multiplier
// added here must use that name too.
void NoHurtBoostScroll::TriggerBuff() {
    isActive = true;
    const float value = CurrentLevelValue();
    AddScrollBuff(kNoHurt, "NormalAtk_DmgMultiplier", value, kNoHurtSeconds);
    AddScrollBuff(kNoHurt, "Skill_DmgMultiplier", value, kNoHurtSeconds);
}

void NoHurtBoostScroll::OnGetHurt(DamageOrigin origin, float damage, bool /*isCrit*/,
                                  bool /*isHyperCrit*/) {
    // Only a negative amount is a hurt. Damage from the hero's own scrolls and from stage items
    // leaves the streak and the buff untouched.
    if (damage >= 0.0f || origin == DamageOrigin::Scroll_Hurt ||
        origin == DamageOrigin::StageItem) {
        return;
    }
    // A counted hurt restarts the streak even when the buff has not been reached yet: at 9 of 10
    // seconds the hero waits the full 10 again.
    noHurtCountPerSec = 0;
    if (isActive) {
        RemoveBuff();
    }
}

void NoHurtBoostScroll::RemoveBuff() {
    if (isActive) {
        RemoveScrollBuff(kNoHurt);
    }
    isActive = false;
    noHurtCountPerSec = 0;
}

// --- HardDefenseScroll ---

HardDefenseScroll::HardDefenseScroll(std::string assetName)
    : BaseGameScroll(std::move(assetName)) {}

void HardDefenseScroll::OnTrigger() {
    if (GameManager* run = gameManager.Get()) {
        hooks_.Hook(*run, run->OnPlayerGetHurt, this, &HardDefenseScroll::AddBuff);
    }
}

void HardDefenseScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void HardDefenseScroll::ReadOwnFields(RowReader& row) {
    row.Read("buffExistTime", buffExistTime);
}

// The hurt's amount and origin play no part: each event asks for the same buff, at the current
// level's value and for the full buffExistTime.
void HardDefenseScroll::AddBuff(DamageOrigin /*origin*/, float /*damage*/, bool /*isCrit*/,
                                bool /*isHyperCrit*/) {
    AddScrollBuff(kHardDefense, "DefMultiplier", CurrentLevelValue(), buffExistTime);
}

// --- BattleRecoverScroll ---

BattleRecoverScroll::BattleRecoverScroll(std::string assetName)
    : BaseGameScroll(std::move(assetName)) {}

// These two hooks last as long as the scroll is held. The hurt hook sits in fight_ instead, so
// that EndRecord can drop it without losing the boss events.
void BattleRecoverScroll::OnTrigger() {
    if (GameManager* run = gameManager.Get()) {
        hooks_.Hook(*run, run->OnBigBossMeet, this, &BattleRecoverScroll::StartRecord);
        hooks_.Hook(*run, run->OnBigBossDeath, this, &BattleRecoverScroll::EndRecord);
    }
}

void BattleRecoverScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
    // A scroll removed in the middle of a boss fight must also stop recording, and hooks_ does not
    // hold that subscription.
    fight_.Clear();
}

void BattleRecoverScroll::ResetValue() {
    fight_.Clear();
    curTotalLoseHp = 0.0f;
}

void BattleRecoverScroll::StartRecord(BaseEnemy* enemy) {
    GameManager* run = gameManager.Get();
    // Other big bosses raise the same event; only a level boss opens a record, and EndRecord
    // applies the same test so that another boss's death does not close it.
    if (enemy == nullptr || run == nullptr || enemy->EnemyType() != Enemy::EnemyType::LevelBoss) {
        return;
    }
    curTotalLoseHp = 0.0f;
    fight_.Hook(*run, run->OnPlayerGetHurt, this, &BattleRecoverScroll::RecordLoseHp);
}

void BattleRecoverScroll::RecordLoseHp(DamageOrigin /*origin*/, float damage, bool /*isCrit*/,
                                       bool /*isHyperCrit*/) {
    // Gains are skipped, not set off against losses. Hurts of -30 and -20 with a heal of 10
    // between them leave 50 in the total.
    if (damage < 0.0f) {
        curTotalLoseHp -= damage;
    }
}

// Closes the record before paying out. The heal is cut to a whole number: 50 lost at a value of
// 0.25 is 12.5, so 12 is sent through the hero's life steal event. With no loss or no hero nothing
// is sent, but the total is cleared all the same.
void BattleRecoverScroll::EndRecord(BaseEnemy* enemy) {
    if (enemy == nullptr || enemy->EnemyType() != Enemy::EnemyType::LevelBoss) {
        return;
    }
    fight_.Clear();
    GameManager* run = gameManager.Get();
    BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr;
    if (curTotalLoseHp > 0.0f && hero != nullptr) {
        const auto heal =
            static_cast<std::int64_t>(std::trunc(curTotalLoseHp * CurrentLevelValue()));
        hero->OnLifeSteal.Invoke(heal);
    }
    curTotalLoseHp = 0.0f;
}

// --- PainRoadScroll ---

PainRoadScroll::PainRoadScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}

// Drops any fraction owed from before and takes the hero of the current run, as HurtSelf works on
// this reference and does nothing once it is empty.
void PainRoadScroll::OnTrigger() {
    GameManager* run = gameManager.Get();
    pendingLoss_ = 0.0f;
    if (run != nullptr) {
        hero = run->GameData().Hero();
    }
    if (ScrollManager* scrolls = RunScrolls(run)) {
        hooks_.Hook(*scrolls, scrolls->FixedUpdateEvent, this, &PainRoadScroll::HurtSelf);
    }
    AddAttack();
}

void PainRoadScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
    SubAttack();
}

void PainRoadScroll::ReadOwnFields(RowReader& row) {
    row.Read("hurtSelfPercentDmg", hurtSelfPercentDmg);
}

// Adds the value to both multipliers once per run: attackRun_ remembers whose sheet has it, so
// another grant in the same run changes nothing. A multiplier of 1.0 with a value of 0.5 becomes
// 1.5.
void PainRoadScroll::AddAttack() {
    PlayerData* sheet = RunSheet();
    GameManager* run = gameManager.Get();
    if (sheet == nullptr || attackRun_.Get() == run) {
        return;
    }
    const float value = CurrentLevelValue();
    sheet->NormalAtk_FinalAtkMultiplier.SetValue(sheet->NormalAtk_FinalAtkMultiplier + value);
    sheet->Skill_FinalAtkMultiplier.SetValue(sheet->Skill_FinalAtkMultiplier + value);
    attackRun_ = run;
}

void PainRoadScroll::SubAttack() {
    PlayerData* sheet = RunSheet();
    // A bonus recorded for another run is not on this sheet, and subtracting it here would push
    // the multipliers below where they started.
    if (sheet == nullptr || attackRun_.Get() != gameManager.Get()) {
        return;
    }
    const float value = CurrentLevelValue();
    sheet->NormalAtk_FinalAtkMultiplier.SetValue(sheet->NormalAtk_FinalAtkMultiplier - value);
    sheet->Skill_FinalAtkMultiplier.SetValue(sheet->Skill_FinalAtkMultiplier - value);
    attackRun_ = nullptr;
}

// Takes a share of the current health, not of the maximum, so the drain slows as health falls. At
// 1000 health, a rate of 0.01 and steps of 0.02 seconds, each step owes 0.2, which makes a whole
// point about every fifth step.
void PainRoadScroll::HurtSelf(float fixedDeltaTime) {
    BaseHero* live = hero.Get();
    GameManager* run = gameManager.Get();
    if (live == nullptr || run == nullptr) {
        return;
    }
    const std::int64_t h = live->CurrentHealth();
    // A step's share is usually a fraction of a point: keep the fraction until it makes a whole
    // point, so the health sinks at the asked rate instead of each step rounding to nothing.
    pendingLoss_ += hurtSelfPercentDmg * static_cast<float>(h) * fixedDeltaTime;
    const auto whole = static_cast<std::int64_t>(std::floor(pendingLoss_));
    const std::int64_t floorHealth = GameFormula::Round(run->GetCurrentDifficulty() * 5.0f);
    // Limits the loss to the room above the floor. At difficulty 2 the floor is 10, so with 12
    // health and 5 points due only 2 are taken.
    const std::int64_t d = std::min(whole, h - floorHealth);
    if (d <= 0) {
        if (d < 0) {
            pendingLoss_ = 0.0f;  // at the floor nothing is owed
        }
        return;
    }
    // Only what is really taken leaves the debt: 1.3 owed with 1 taken keeps 0.3 for later steps.
    pendingLoss_ -= static_cast<float>(d);
    live->OnHealthValueChange.Invoke(nullptr, DamageOrigin::Scroll_Hurt, -d, false, false);
}

// --- ReboundScroll ---

ReboundScroll::ReboundScroll(std::string assetName, Kind kind)
    : BaseGameScroll(std::move(assetName)), kind_(kind) {}

// The health event is subscribed by hand and not through EventHooks, so the scroll has to take
// itself off before it goes away.
ReboundScroll::~ReboundScroll() {
    Unhook();
}

void ReboundScroll::Unhook() {
    GameManager* run = hookedRun_.Get();
    // The stored sheet pointer is only compared, never followed: if the run has a different sheet
    // by now, the subscription was not made on that one and there is nothing to remove from it.
    if (run != nullptr && hookedSheet_ == &run->m_PlayerData()) {
        run->m_PlayerData().Health.OnValueDiff.Remove(this, &ReboundScroll::Rebound);
    }
    hookedRun_ = nullptr;
    hookedSheet_ = nullptr;
}

void ReboundScroll::OnTrigger() {
    // A repeated grant would otherwise subscribe twice and count every health change double.
    Unhook();
    if (GameManager* run = gameManager.Get()) {
        run->m_PlayerData().Health.OnValueDiff.Add(this, &ReboundScroll::Rebound);
        hookedRun_ = run;
        hookedSheet_ = &run->m_PlayerData();
    }
}

void ReboundScroll::Remove(int /*activeTimes*/) {
    Unhook();
}

void ReboundScroll::ResetValue() {
    // The cooldown counts in seconds of the run scene, which start again with each run: a
    // time kept from an earlier run would hold this run's rebounds back.
    nextReboundTime = 0.0f;
    reboundValueDuringCD = 0;
}

void ReboundScroll::ReadOwnFields(RowReader& row) {
    row.Read("reboundFX", reboundFX).Read("reboundCD", reboundCD).Read("dist", dist);
}

// Turns one health change into a negative amount per enemy, adds it to what is waiting, and
// strikes if the cooldown has passed. No timer releases the waiting amount: it goes out with the
// first matching change after the cooldown.
void ReboundScroll::Rebound(std::int64_t diffValue) {
    GameManager* run = gameManager.Get();
    if (run == nullptr) {
        return;
    }
    const std::int64_t health = run->m_PlayerData().Health.Value();
    std::int64_t counted = 0;
    if (kind_ == Kind::Hurt) {
        if (diffValue >= 0) {
            // A blow of 50 that leaves health at -20 found only 30 to take, so -50 - (-20) = -30
            // is counted.
            return;
        }
        // Only health that was really there counts.
        counted = health < 0 ? diffValue - health : diffValue;
    } else {
        if (diffValue <= 0) {
            return;
        }
        // The same rule upwards: a gain of 50 that ends at 30 health started at -20, so 30 counts.
        // The sign is turned because enemies are struck with a negative change.
        counted = -(health < diffValue ? health : diffValue);
    }
    // Copied: the strikes below may kill and change the run's lists.
    const std::vector<BaseEnemy*> enemies = run->GetInsightEnemy(dist);
    // With nobody in sight the change is lost, and so is anything still waiting from earlier ones.
    if (enemies.empty()) {
        reboundValueDuringCD = 0;
        return;
    }
    // The amount is divided among the enemies, not repeated for each. A value of 0.5 on -30 with
    // three enemies in sight gives -5 apiece; a fraction is cut toward zero.
    const float share =
        CurrentLevelValue() * static_cast<float>(counted) / static_cast<float>(enemies.size());
    reboundValueDuringCD += static_cast<std::int64_t>(std::trunc(share));
    const auto now = static_cast<float>(run->GetWorld().GetTime().timeSinceLevelLoad);
    if (now < nextReboundTime) {
        return;
    }
    const std::int64_t amount = reboundValueDuringCD;
    // Both fields are settled before the first strike, so a health change that a strike brings
    // about meets a running cooldown and an empty store. For example, with a cooldown of 0.5, a
    // strike at 10.0 holds -5 arriving at 10.2, and -4 arriving at 10.6 sends -9.
    reboundValueDuringCD = 0;
    nextReboundTime = now + reboundCD;
    const DamageOrigin origin =
        kind_ == Kind::Hurt ? DamageOrigin::Scroll_HurtRebound : DamageOrigin::Scroll_HealRebound;
    std::optional<Engine::ObjectTemplate> fx;
    if (!reboundFX.empty() && run->templates != nullptr) {
        fx = run->templates->Find(reboundFX);
    }
    auto* effects = Effect::EffectPoolManager::Instance();
    for (BaseEnemy* enemy : enemies) {
        const Engine::Ref<BaseEnemy> alive(enemy);
        if (!alive) {
            continue;
        }
        if (!enemy->OnHealthValueChange.Empty()) {
            enemy->OnHealthValueChange.Invoke(nullptr, origin, amount, false, false);
        }
        // Tested again because the strike just above may have ended this enemy, whose position is
        // read next.
        if (alive && fx && effects != nullptr) {
            const glm::vec3 at = enemy->GetTransform().Position() + glm::vec3(0.0f, 0.01f, 0.0f);
            if (Engine::SceneObject* flash = effects->Spawn(
                    *fx, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), run->GetCastObjNode())) {
                effects->Despawn(flash, kReboundFxSeconds);
            }
        }
    }
}

// The match is exact and case-sensitive, and a new scroll class needs its own branch here.
// ReboundScroll has none, being reached through its Hurt and Heal forms.
std::shared_ptr<BaseGameScroll> MakeHurtScroll(const std::string& className,
                                               const std::string& assetName) {
    if (className == "NoHurtBoostScroll") {
        return std::make_shared<NoHurtBoostScroll>(assetName);
    }
    if (className == "HardDefenseScroll") {
        return std::make_shared<HardDefenseScroll>(assetName);
    }
    if (className == "BattleRecoverScroll") {
        return std::make_shared<BattleRecoverScroll>(assetName);
    }
    if (className == "PainRoadScroll") {
        return std::make_shared<PainRoadScroll>(assetName);
    }
    if (className == "HurtReboundScroll") {
        return std::make_shared<HurtReboundScroll>(assetName);
    }
    if (className == "HealReboundScroll") {
        return std::make_shared<HealReboundScroll>(assetName);
    }
    return nullptr;
}

}  // namespace Quarn::Game
