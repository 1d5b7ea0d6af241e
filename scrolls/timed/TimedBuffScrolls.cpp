// TimedBuffScrolls: short timed buffs of the hero on its crits, its hits and its hurts.
#include "scrolls/timed/TimedBuffScrolls.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "creatures/hero/BaseHero.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/buffs/TempBuffManager.h"
#include "run/buffs/TempBuffName.h"
#include "scrolls/bonus/ScrollClassTable.h"
#include "scrolls/core/ScrollSaveValue.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"

namespace Quarn::Game {

namespace {

// MakeTimedBuffScroll finds the maker by these names. A class left out of the table cannot be made
// from a table row, and the array size must match the number of entries.
constexpr std::array<std::pair<std::string_view, ScrollMaker>, 5> kClasses = {{
    {"BerserkChainScroll", &MakeScrollOf<BerserkChainScroll>},
    {"BerserkWillScroll", &MakeScrollOf<BerserkWillScroll>},
    {"ArrowSwordSurgeScroll", &MakeScrollOf<ArrowSwordSurgeScroll>},
    {"HurtCritRateUpScroll", &MakeScrollOf<HurtCritRateUpScroll>},
    {"EyeForEyeScroll", &MakeScrollOf<EyeForEyeScroll>},
}};

// The buffs of all five scrolls go through here. The source name matters beyond display: the
// layered scrolls compare it in ResetLayer to recognise the end of their own buff.
void AddTimedBuff(const BaseGameScroll& scroll, const char* source, const std::string& key,
                  float value, float seconds) {
    if (TempBuffManager* buffs = RunTempBuffs(scroll)) {
        buffs->AddBuff(source, key, value, seconds, false);
    }
}

}  // namespace

TempBuffManager* RunTempBuffs(const BaseGameScroll& scroll) {
    // The manager is asked for only while the scroll is bound to a run, so callers must be ready
    // for null.
    return scroll.gameManager.Get() != nullptr ? TempBuffManager::Instance() : nullptr;
}

// --- BerserkChainScroll ---

void BerserkChainScroll::OnTrigger() {
    BaseHero* hero = RunHeroOrNull(gameManager.Get());
    if (hero == nullptr) {
        return;
    }
    // Both kinds of crit feed one handler, so arrow and sword crits build the same chain together.
    hooks_.Hook(*hero, hero->OnArrowCrit, this, &BerserkChainScroll::OnCrit);
    hooks_.Hook(*hero, hero->OnSwordCrit, this, &BerserkChainScroll::OnCrit);
    if (TempBuffManager* buffs = RunTempBuffs(*this)) {
        // This hook is what drops the layers when the buff runs out; without it the next crit
        // would carry on from the old count.
        hooks_.Hook(*buffs, buffs->OnTempBuffTimeUp, this, &BerserkChainScroll::ResetLayer);
    }
}

void BerserkChainScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void BerserkChainScroll::ResetValue() {
    // A count left by a run that ended inside the buff must not start the next run's chain.
    hooks_.Clear();
    curLayer = 0;
}

void BerserkChainScroll::OnCrit(BaseEnemy* /*enemy*/, float /*dmg*/) {
    // A draw equal to the rate still succeeds: at a rate of 0.3, a draw of 0.3 adds a layer and
    // 0.31 does not.
    if (RunRandom::Draw() > TriggerRate) {
        return;
    }
    // The value handed on is the total for all layers, not the gain of the last one. At 0.1 per
    // layer the third success gives 0.3. At MaxLayer the total stops growing, but each success
    // still adds the buff again with the full time.
    curLayer = std::min(curLayer + 1, MaxLayer);
    AddTimedBuff(*this, TempBuffName::BerserkChain, "CritDmgMulti",
                 EnhanceCritDamageMulti() * static_cast<float>(curLayer), ExistTime);
}

void BerserkChainScroll::ResetLayer(const std::string& sourceName) {
    // The event reports any source that runs out, so other buffs ending must not break this chain.
    if (sourceName == TempBuffName::BerserkChain) {
        curLayer = 0;
    }
}

// --- BerserkWillScroll ---

void BerserkWillScroll::OnTrigger() {
    BaseHero* hero = RunHeroOrNull(gameManager.Get());
    if (hero == nullptr) {
        return;
    }
    hooks_.Hook(*hero, hero->OnArrowCrit, this, &BerserkWillScroll::CheckTriggerBerserk);
    hooks_.Hook(*hero, hero->OnSwordCrit, this, &BerserkWillScroll::CheckTriggerBerserk);
}

void BerserkWillScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void BerserkWillScroll::ResetValue() {
    hooks_.Clear();
}

void BerserkWillScroll::ReadOwnFields(RowReader& row) {
    row.Read("triggerRate", triggerRate)
        .Read("buffExistTime", buffExistTime)
        .Read("buffKeys", buffKeys);
}

void BerserkWillScroll::CheckTriggerBerserk(BaseEnemy* /*enemy*/, float /*dmg*/) {
    if (RunRandom::Draw() > triggerRate) {
        return;
    }
    // One draw decides for the whole list, so the keys are buffed together or not at all. An empty
    // list gives nothing.
    for (const std::string& key : buffKeys) {
        AddTimedBuff(*this, TempBuffName::BerserkWill, key, buffValue(), buffExistTime);
    }
}

// --- ArrowSwordSurgeScroll ---

void ArrowSwordSurgeScroll::OnTrigger() {
    // Only the block is cleared here. The layer count must stay, because LoadRecover sets it just
    // before calling this method.
    isBlock = false;
    BaseHero* hero = RunHeroOrNull(gameManager.Get());
    if (hero == nullptr) {
        return;
    }
    hooks_.Hook(*hero, hero->OnArrowHitEnemy, this, &ArrowSwordSurgeScroll::ArrowHitEnemy);
    hooks_.Hook(*hero, hero->OnSwordHitEnemy, this, &ArrowSwordSurgeScroll::SwordHitEnemy);
    if (TempBuffManager* buffs = RunTempBuffs(*this)) {
        hooks_.Hook(*buffs, buffs->OnTempBuffTimeUp, this, &ArrowSwordSurgeScroll::ResetLayer);
    }
}

void ArrowSwordSurgeScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void ArrowSwordSurgeScroll::ResetValue() {
    hooks_.Clear();
    curLayer = 0;
    isBlock = false;
}

// The block is not saved, as OnTrigger lifts it on resuming anyway.
ScrollExtraData ArrowSwordSurgeScroll::GetSaveData() {
    return {curLayer};
}

void ArrowSwordSurgeScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    // A layer count that does not read as a number resumes from no layers rather than losing
    // the scroll for the rest of the run.
    const int fallback = 0;
    // The emptiness test has to come first, since front() on an empty list is undefined.
    if (args.empty() || !ScrollSaveValue::ToDouble(args.front())) {
        Engine::Log::Error("load recover scroll but arguments error");
        curLayer = fallback;
    } else {
        // The saved count is held to the present limits: with a maxLayer of 8, a saved 12 becomes
        // 8 and a saved -3 becomes 0.
        curLayer = std::clamp(ScrollSaveValue::ToInt(args.front(), fallback), 0, maxLayer);
    }
    // The value and the layers are in place before the hooks go live. No buff is added here; the
    // next counted hit does that, so 4 saved layers come back as a bonus of 5.
    UpdateCurrentValue();
    OnTrigger();
}

void ArrowSwordSurgeScroll::ReadOwnFields(RowReader& row) {
    row.Read("maxLayer", maxLayer).Read("existTime", existTime);
}

double ArrowSwordSurgeScroll::Now() const {
    GameManager* run = gameManager.Get();
    return run != nullptr ? run->GetWorld().GetTime().time : 0.0;
}

void ArrowSwordSurgeScroll::ArrowHitEnemy(BaseEnemy*, std::int64_t, bool, bool) {
    AddLayer();
}

void ArrowSwordSurgeScroll::SwordHitEnemy(BaseEnemy*, FlySword*, std::int64_t, bool, bool) {
    AddLayer();
}

void ArrowSwordSurgeScroll::AddLayer() {
    const double now = Now();
    // The block lifts at the first hit 0.1 s of game time after the layer that set it (a
    // little slack for the frame steps adding up in floating point).
    if (isBlock && now - blockedAt_ < kLayerGap - 1e-4) {
        return;
    }
    isBlock = true;
    blockedAt_ = now;
    curLayer = std::min(curLayer + 1, maxLayer);
    // Both keys get the same total: 0.05 per layer at 4 layers is 0.2 for each. Hits at maxLayer
    // no longer raise it but still add the buffs again with the full existTime.
    const float bonus = buffValue() * static_cast<float>(curLayer);
    AddTimedBuff(*this, TempBuffName::ArrowSwordSurge, "Skill_DmgMultiplier", bonus, existTime);
    AddTimedBuff(*this, TempBuffName::ArrowSwordSurge, "NormalAtk_DmgMultiplier", bonus, existTime);
}

void ArrowSwordSurgeScroll::ResetLayer(const std::string& sourceName) {
    if (sourceName == TempBuffName::ArrowSwordSurge) {
        curLayer = 0;
        // Lifting the block along with the layers lets the very next hit start a new stack.
        isBlock = false;
    }
}

// --- HurtCritRateUpScroll ---

void HurtCritRateUpScroll::OnTrigger() {
    if (GameManager* run = gameManager.Get()) {
        // This hooks the run's hurt event rather than one of the hero's, so it needs a run but no
        // hero lookup.
        hooks_.Hook(*run, run->OnPlayerGetHurt, this, &HurtCritRateUpScroll::AddBuff);
    }
}

void HurtCritRateUpScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void HurtCritRateUpScroll::ResetValue() {
    hooks_.Clear();
}

void HurtCritRateUpScroll::ReadOwnFields(RowReader& row) {
    row.Read("buffExistTime", buffExistTime);
}

// The details of the hurt are ignored: a small and a large one give the same buff.
void HurtCritRateUpScroll::AddBuff(DamageOrigin, float, bool, bool) {
    AddTimedBuff(*this, TempBuffName::HurtCritRateUp, "CritRate", addCritRate(), buffExistTime);
}

// --- EyeForEyeScroll ---

void EyeForEyeScroll::OnTrigger() {
    if (GameManager* run = gameManager.Get()) {
        hooks_.Hook(*run, run->OnPlayerGetHurt, this, &EyeForEyeScroll::HurtAndStronger);
    }
}

void EyeForEyeScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void EyeForEyeScroll::ResetValue() {
    hooks_.Clear();
}

void EyeForEyeScroll::ReadOwnFields(RowReader& row) {
    row.Read("buffKey", buffKey).Read("buffExistTime", buffExistTime);
}

void EyeForEyeScroll::HurtAndStronger(DamageOrigin, float, bool, bool) {
    // Despite its singular name, buffKey is a list. Each key gets the full value, not a share of
    // it.
    for (const std::string& key : buffKey) {
        AddTimedBuff(*this, TempBuffName::EyeForEye, key, buffValue(), buffExistTime);
    }
}

std::shared_ptr<BaseGameScroll> MakeTimedBuffScroll(const std::string& className,
                                                    const std::string& assetName) {
    return MakeFromTable(kClasses, className, assetName);
}

}  // namespace Quarn::Game
