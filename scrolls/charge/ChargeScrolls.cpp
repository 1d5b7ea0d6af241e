// ChargeScrolls: scrolls that follow the run's seconds and build up or lose a bonus with them.
#include "scrolls/charge/ChargeScrolls.h"

#include <utility>

#include "creatures/hero/BaseHero.h"
#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/PlayData.h"
#include "run/RunRandom.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/counters/ScrollBuffs.h"

namespace Quarn::Game {

namespace {

// Drives five timed bonuses from the run's events and publishes them as named buffs. OnTrigger
// resets or keeps a scroll's counters and hooks its handlers. Those handlers then advance the
// counters each second, or each fixed update for the rumble scroll, and hand the resulting amount
// to AddScrollBuff under the scroll's own source name. Removal uses that same name, so adding and
// removing must share these constants. On resume, OnTrigger may overwrite counters, which decides
// whether saved values are restored before or after it.
const std::string kCritCharge = "Scroll_CritChargeUp";
const std::string kLastStand = "Scroll_LastStandFight";
const std::string kNeverMiss = "Scroll_NeverMissEnemy";
const std::string kSkyWalker = "Scroll_SkyWalker";
const std::string kRumble = "Scroll_RumbleAttack";
const std::string kCritRate = "CritRate";
const std::string kArrowFinal = "NormalAtk_FinalAtkMultiplier";
const std::string kSwordFinal = "Skill_FinalAtkMultiplier";

// The bonus of the never-miss scroll is on "until the next enemy left behind".
constexpr float kNeverMissSeconds = 99999.0f;
// Taken from the crit rate once per completed interval, whatever the length of addPerNSec.
constexpr float kSkyWalkerStep = 0.001f;

// Null without a run, so callers can test the result once and skip the hook.
ScrollManager* RunScrolls(GameManager* run) {
    return run != nullptr ? run->m_ScrollManager.Get() : nullptr;
}

BaseHero* RunHero(GameManager* run) {
    return run != nullptr ? run->GameData().Hero() : nullptr;
}

// Keeps the arrow and sword bonuses equal by giving both the same source, amount and duration.
void BothFinalMultipliers(const std::string& source, float value, float seconds) {
    AddScrollBuff(source, kArrowFinal, value, seconds);
    AddScrollBuff(source, kSwordFinal, value, seconds);
}

}  // namespace

// --- CritChargeUpScroll ---

CritChargeUpScroll::CritChargeUpScroll(std::string assetName)
    : BaseGameScroll(std::move(assetName)) {}

// Starts the charge at zero. The per-second event builds it up, and a crit of either weapon clears
// it through the same handler.
void CritChargeUpScroll::OnTrigger() {
    addCritCount = 0;
    GameManager* run = gameManager.Get();
    if (ScrollManager* scrolls = RunScrolls(run)) {
        hooks_.Hook(*scrolls, scrolls->PerSecondEvent, this, &CritChargeUpScroll::AddCritRate);
    }
    if (BaseHero* hero = RunHero(run)) {
        hooks_.Hook(*hero, hero->OnArrowCrit, this, &CritChargeUpScroll::ClearCritBonus);
        hooks_.Hook(*hero, hero->OnSwordCrit, this, &CritChargeUpScroll::ClearCritBonus);
    }
}

// The hooks go first, then the charge and its buff. The handler ignores its arguments, so null and
// zero are fine here.
void CritChargeUpScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
    ClearCritBonus(nullptr, 0.0f);
}

void CritChargeUpScroll::ResetValue() {
    addCritCount = 0;
}

ScrollExtraData CritChargeUpScroll::GetSaveData() {
    return {addCritCount};
}

// OnTrigger zeroes the count, so the saved one has to be written afterwards. The buff is then put
// back at once instead of waiting for the next second. Without a saved count the scroll still
// runs, starting from zero.
void CritChargeUpScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    if (std::optional<int> count = ResumeCount(args, 0)) {
        addCritCount = *count;
        AddScrollBuff(kCritCharge, kCritRate,
                      CurrentLevelValue() * static_cast<float>(addCritCount), kRunLongBuffSeconds);
    }
}

// Passes the whole total, not the step: with a level value of 0.02 the third second sends 0.06.
// After a crit the next second sends 0.02 again.
void CritChargeUpScroll::AddCritRate() {
    ++addCritCount;
    AddScrollBuff(kCritCharge, kCritRate, CurrentLevelValue() * static_cast<float>(addCritCount),
                  kRunLongBuffSeconds);
}

void CritChargeUpScroll::ClearCritBonus(BaseEnemy* /*enemy*/, float /*dmg*/) {
    addCritCount = 0;
    RemoveScrollBuff(kCritCharge);
}

// --- LastStandFightScroll ---

LastStandFightScroll::LastStandFightScroll(std::string assetName)
    : BaseGameScroll(std::move(assetName)) {}

void LastStandFightScroll::ApplyBuffs() const {
    BothFinalMultipliers(kLastStand, addFinalDmg, kRunLongBuffSeconds);
}

// The starting amount may be negative, as the default -0.4 is, so the scroll can begin as a
// penalty. It is applied at once, but only if there is a manager whose seconds can raise it.
void LastStandFightScroll::OnTrigger() {
    secondCount = 0;
    addFinalDmg = FinalDmgInitValue;
    if (ScrollManager* scrolls = RunScrolls(gameManager.Get())) {
        hooks_.Hook(*scrolls, scrolls->PerSecondEvent, this, &LastStandFightScroll::AddFinalDmg);
        ApplyBuffs();
    }
}

void LastStandFightScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
    ClearFinalDmg();
}

ScrollExtraData LastStandFightScroll::GetSaveData() {
    return {addFinalDmg};
}

// Only the amount is saved. The seconds of an unfinished interval are lost, because OnTrigger sets
// secondCount to zero.
void LastStandFightScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    if (std::optional<float> saved = ResumeFloat(args, 0)) {
        addFinalDmg = *saved;
        ApplyBuffs();
    }
}

void LastStandFightScroll::ReadOwnFields(RowReader& row) {
    row.Read("FinalDmgInitValue", FinalDmgInitValue).Read("addPerNSec", addPerNSec);
}

// Climbs in steps to the level value. With the default interval of 5, each step adds 0.05, so
// going from -0.4 to 0.6 takes 20 steps, about 100 seconds.
void LastStandFightScroll::AddFinalDmg() {
    const float cap = CurrentLevelValue();
    // The exact comparison works because reaching the cap assigns the cap itself. Should the level
    // value change later, the two differ again and the stepping goes on.
    if (addFinalDmg == cap) {
        return;
    }
    ++secondCount;
    // An interval of zero or less stops the climb, while the current amount is still refreshed
    // each second.
    if (addPerNSec > 0 && secondCount >= addPerNSec) {
        secondCount -= addPerNSec;
        addFinalDmg += static_cast<float>(addPerNSec) * 0.01f;
        if (addFinalDmg >= cap) {
            addFinalDmg = cap;
        }
    }
    ApplyBuffs();
}

void LastStandFightScroll::ClearFinalDmg() {
    addFinalDmg = 0.0f;
    secondCount = 0;
    RemoveScrollBuff(kLastStand);
}

// --- NeverMissEnemyScroll ---

NeverMissEnemyScroll::NeverMissEnemyScroll(std::string assetName)
    : BaseGameScroll(std::move(assetName)) {}

// Leaves curSecond and isActive as they are, since LoadRecover fills them in before calling this.
void NeverMissEnemyScroll::OnTrigger() {
    GameManager* run = gameManager.Get();
    if (ScrollManager* scrolls = RunScrolls(run)) {
        hooks_.Hook(*scrolls, scrolls->PerSecondEvent, this, &NeverMissEnemyScroll::CountSecond);
    }
    if (run != nullptr) {
        hooks_.Hook(*run, run->OnEnemyTooFar, this, &NeverMissEnemyScroll::RemoveBuff);
    }
}

void NeverMissEnemyScroll::Remove(int /*activeTimes*/) {
    // The bonus that is on stays on.
    hooks_.Clear();
}

void NeverMissEnemyScroll::ResetValue() {
    curSecond = 0;
    // A bonus left on by an earlier run would keep this run's count from ever switching it on.
    isActive = false;
}

ScrollExtraData NeverMissEnemyScroll::GetSaveData() {
    return {curSecond};
}

// Without a saved count this returns before OnTrigger, so no event is hooked.
void NeverMissEnemyScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    std::optional<int> saved = ResumeCount(args, 0);
    if (!saved) {
        return;
    }
    curSecond = *saved;
    CheckActive();
    UpdateCurrentValue();
    OnTrigger();
}

void NeverMissEnemyScroll::ReadOwnFields(RowReader& row) {
    row.Read("targetSecond", targetSecond);
}

// The seconds keep counting while the bonus is on, but CheckActive is skipped then, so the buff is
// added once per activation.
void NeverMissEnemyScroll::CountSecond() {
    ++curSecond;
    if (!isActive) {
        CheckActive();
    }
}

// The target second itself counts: with 30, a count of 29 does nothing and 30 switches the bonus
// on.
void NeverMissEnemyScroll::CheckActive() {
    if (curSecond < targetSecond) {
        return;
    }
    isActive = true;
    BothFinalMultipliers(kNeverMiss, CurrentLevelValue(), kNeverMissSeconds);
}

// An enemy left behind restarts the count even when the bonus was not on yet, so the required
// seconds must pass without a break.
void NeverMissEnemyScroll::RemoveBuff(BaseEnemy* /*enemy*/) {
    curSecond = 0;
    if (isActive) {
        isActive = false;
        RemoveScrollBuff(kNeverMiss);
    }
}

// --- SkyWalkerScroll ---

SkyWalkerScroll::SkyWalkerScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}

// The full level value applies from the first moment, and the per-second event only lowers it.
void SkyWalkerScroll::OnTrigger() {
    secondCount = 0;
    addCritRate = CurrentLevelValue();
    if (ScrollManager* scrolls = RunScrolls(gameManager.Get())) {
        hooks_.Hook(*scrolls, scrolls->PerSecondEvent, this, &SkyWalkerScroll::MinusCritRate);
    }
    AddScrollBuff(kSkyWalker, kCritRate, addCritRate, kRunLongBuffSeconds);
}

void SkyWalkerScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
    ClearCritRate();
}

ScrollExtraData SkyWalkerScroll::GetSaveData() {
    return {addCritRate};
}

// The saved rate must follow OnTrigger, which would otherwise put the starting value back. The
// part of the interval already passed is not saved.
void SkyWalkerScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    if (std::optional<float> saved = ResumeFloat(args, 0)) {
        addCritRate = *saved;
        AddScrollBuff(kSkyWalker, kCritRate, addCritRate, kRunLongBuffSeconds);
    }
}

void SkyWalkerScroll::ReadOwnFields(RowReader& row) {
    row.Read("MinCritRateValue", MinCritRateValue).Read("addPerNSec", addPerNSec);
}

// Falls in steps to the minimum. From 0.05 to 0.01 at the default interval of 3 takes 40 steps,
// about 120 seconds.
void SkyWalkerScroll::MinusCritRate() {
    if (addCritRate == MinCritRateValue) {
        return;
    }
    ++secondCount;
    if (addPerNSec > 0 && secondCount >= addPerNSec) {
        secondCount -= addPerNSec;
        addCritRate -= kSkyWalkerStep;
        // The negated comparison also catches a rate that is not a number, and it lifts a starting
        // value below the minimum up to it at the first step.
        if (!(addCritRate > MinCritRateValue)) {
            addCritRate = MinCritRateValue;
        }
    }
    AddScrollBuff(kSkyWalker, kCritRate, addCritRate, kRunLongBuffSeconds);
}

void SkyWalkerScroll::ClearCritRate() {
    addCritRate = 0.0f;
    secondCount = 0;
    RemoveScrollBuff(kSkyWalker);
}

// --- RumbleAttackScroll ---

RumbleAttackScroll::RumbleAttackScroll(std::string assetName)
    : BaseGameScroll(std::move(assetName)) {}

// The buff lasts for what is left of the period: 3.5 seconds into a period of 10 it gets 6.5.
void RumbleAttackScroll::ApplyBuffs(float amount) const {
    const float seconds = static_cast<float>(periodSecond) - currentSecondCnt;
    AddScrollBuff(kRumble, kSwordFinal, amount, seconds);
    AddScrollBuff(kRumble, kArrowFinal, amount, seconds);
}

// The elapsed time is zeroed before the first roll, so that roll lasts a full period.
void RumbleAttackScroll::OnTrigger() {
    lastEnhanceValue = 0.0f;
    currentSecondCnt = 0.0f;
    if (ScrollManager* scrolls = RunScrolls(gameManager.Get())) {
        hooks_.Hook(*scrolls, scrolls->FixedUpdateEvent, this,
                    &RumbleAttackScroll::FixedUpdateEvent);
    }
    RumbleAttack();
}

void RumbleAttackScroll::Remove(int /*activeTimes*/) {
    // The amount of the current period runs out by itself.
    lastEnhanceValue = 0.0f;
    currentSecondCnt = 0.0f;
    hooks_.Clear();
}

// The order matters: LoadRecover reads the elapsed time at index 0 and the amount at index 1.
ScrollExtraData RumbleAttackScroll::GetSaveData() {
    return {currentSecondCnt, lastEnhanceValue};
}

// OnTrigger has already rolled a new amount when the saved pair is read. Both values must be
// present before either is used; if one is missing, the error is logged and the new roll stays in
// effect.
void RumbleAttackScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    std::optional<float> elapsed = PeekResumeFloat(args, 0);
    std::optional<float> amount = PeekResumeFloat(args, 1);
    if (!elapsed || !amount) {
        LogRecoverError();
        return;
    }
    currentSecondCnt = *elapsed;
    lastEnhanceValue = *amount;
    ApplyBuffs(lastEnhanceValue);
}

void RumbleAttackScroll::ReadOwnFields(RowReader& row) {
    row.Read("maxAtkEnhanceRate", maxAtkEnhanceRate).Read("periodSecond", periodSecond);
}

// The time must return to zero before the roll, because ApplyBuffs subtracts it from the period
// and would otherwise get no time left. Any overshoot past the period is dropped.
void RumbleAttackScroll::FixedUpdateEvent(float deltaTime) {
    currentSecondCnt += deltaTime;
    if (currentSecondCnt >= static_cast<float>(periodSecond)) {
        currentSecondCnt = 0.0f;
        RumbleAttack();
    }
}

// Draws between the level value and maxAtkEnhanceRate. The amount is kept so that a save can
// restore it in the middle of a period.
void RumbleAttackScroll::RumbleAttack() {
    if (gameManager.Get() == nullptr) {
        return;
    }
    const float amount = RunRandom::Source().Range(CurrentLevelValue(), maxAtkEnhanceRate);
    ApplyBuffs(amount);
    lastEnhanceValue = amount;
}

// Names are compared exactly, and each call builds a new scroll.
std::shared_ptr<BaseGameScroll> MakeChargeScroll(const std::string& className,
                                                 const std::string& assetName) {
    if (className == "CritChargeUpScroll") {
        return std::make_shared<CritChargeUpScroll>(assetName);
    }
    if (className == "LastStandFightScroll") {
        return std::make_shared<LastStandFightScroll>(assetName);
    }
    if (className == "NeverMissEnemyScroll") {
        return std::make_shared<NeverMissEnemyScroll>(assetName);
    }
    if (className == "SkyWalkerScroll") {
        return std::make_shared<SkyWalkerScroll>(assetName);
    }
    if (className == "RumbleAttackScroll") {
        return std::make_shared<RumbleAttackScroll>(assetName);
    }
    return nullptr;
}

}  // namespace Quarn::Game
