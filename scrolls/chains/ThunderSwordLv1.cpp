// ThunderSwordLv1: the first thunder-sword level, whose strikes hit and leap as a weapon.
#include "scrolls/chains/ThunderSwordLv1.h"

#include <utility>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/PlayData.h"
#include "run/PlayerData.h"
#include "run/formula/GameFormula.h"
#include "run/weapons/FlySword.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"

namespace Quarn::Game {

// Turns a hit by a thunder-flight sword into a chain of strikes run by a detached coroutine.
// OnTrigger hooks OnSwordHit, which starts one Sequence per accepted hit; Sequence calls Strike,
// which prices and reports the damage and picks the next target through NextLeapTarget, then waits
// before landing there. The coroutine holds the level as a bare pointer, so it relies on the token
// from pending_ being cancelled on reset and on destruction.
ThunderSwordLv1::ThunderSwordLv1(std::string assetName, std::vector<LevelStep> ownSteps)
    : LevelStepScroll(std::move(assetName), "ThunderSwordLv1", std::move(ownSteps)) {}

void ThunderSwordLv1::OnTrigger() {
    LevelStepScroll::OnTrigger();
    if (BaseHero* hero = RunHeroOrNull(gameManager.Get())) {
        hooks_.Hook(*hero, hero->OnSwordHitEnemy, this, &ThunderSwordLv1::OnSwordHit);
    }
}

void ThunderSwordLv1::ResetValue() {
    hooks_.Clear();
    pending_.CancelAll();
}

void ThunderSwordLv1::ReadOwnFields(RowReader& row) {
    LevelStepScroll::ReadOwnFields(row);
    row.Read("spreadTimeInterval", spreadTimeInterval);
}

// Empty because Strike itself invokes OnSwordThunderHitEnemy, with the leap flag that this
// callback lacks.
void ThunderSwordLv1::OnHitEnemy(BaseEnemy* /*enemy*/, std::int64_t /*damage*/, bool /*isCrit*/,
                                 bool /*isHyperCrit*/) {}

void ThunderSwordLv1::OnKillEnemy(BaseEnemy* enemy) {
    if (BaseHero* hero = RunHeroOrNull(gameManager.Get())) {
        hero->OnSwordThunderKillEnemy.Invoke(enemy);
    }
}

void ThunderSwordLv1::OnSwordHit(BaseEnemy* enemy, FlySword* sword, std::int64_t /*damage*/,
                                 bool isCrit, bool isHyperCrit) {
    GameManager* run = gameManager.Get();
    if (run == nullptr || sword == nullptr || !sword->IsThunder() || !StrikableEnemy(enemy)) {
        return;
    }
    // Token and counter are passed by value, so the coroutine can test and count without reaching
    // through the level.
    Sequence(run, this, pending_.Token(), pending_.Counter(), Engine::Ref<BaseEnemy>(enemy), isCrit,
             isHyperCrit)
        .Detach();
}

Engine::Task<void> ThunderSwordLv1::Sequence(Engine::Ref<GameManager> run, ThunderSwordLv1* self,
                                             Engine::CancellationToken token,
                                             std::shared_ptr<int> counter,
                                             Engine::Ref<BaseEnemy> first, bool crit, bool hyper) {
    RunningStrike running(std::move(counter));
    Engine::Ref<BaseEnemy> target = std::move(first);
    for (int k = 0;; ++k) {
        // Run and enemy are looked up again on each pass, as either may vanish during the wait.
        // The token is tested before self is used, because the level may be gone by then too.
        GameManager* live = run.Get();
        BaseEnemy* enemy = target.Get();
        // The enemy a leap was bound for may have died or left while it waited: the sequence
        // ends there instead of striking what is gone.
        if (live == nullptr || token.IsCancelled() || !StrikableEnemy(enemy)) {
            co_return;
        }
        BaseEnemy* next = self->Strike(*live, *enemy, crit, hyper, k);
        if (next == nullptr) {
            co_return;
        }
        target = next;
        co_await Engine::Delay(self->spreadTimeInterval, Engine::TimeMode::Scaled, token);
    }
}

BaseEnemy* ThunderSwordLv1::Strike(GameManager& run, BaseEnemy& enemy, bool swordCrit,
                                   bool swordHyper, int k) {
    const PlayerData& sheet = run.m_PlayerData();
    const bool keepCrit = sheet.Skill_ThunderSwordCritBonus.Value() > 0;
    const bool crit = swordCrit && keepCrit;
    const bool hyper = swordHyper && keepCrit;
    // With a decrease rate of 0.25, strikes k = 0 to 3 use factors 1, 0.75, 0.5 and 0.25. At k = 4
    // the factor is 0 and the chain ends before any damage or event.
    const float factor =
        1.0f - sheet.Skill_ThunderSwordSpreadDecreaseRate.Value() * static_cast<float>(k);
    if (factor <= 0.0f) {
        return nullptr;
    }
    // Position is copied before the events below, whose handlers may remove the enemy; the effect
    // still needs the place.
    const glm::vec3 at = enemy.GetTransform().Position();
    // This Ref tells, after the handlers have run, whether the enemy still exists.
    const Engine::Ref<BaseEnemy> struck(&enemy);
    const std::int64_t dmg = run.Formula().GetEnemyHurtDmg(this, &enemy, crit, hyper, factor);
    if (BaseHero* hero = RunHeroOrNull(&run)) {
        hero->OnSwordThunderHitEnemy.Invoke(&enemy, -static_cast<float>(dmg), k > 0);
    }
    if (struck) {
        // The critical flags have already gone into the formula for dmg; the health change itself
        // carries false for both.
        enemy.OnHealthValueChange.Invoke(this, DamageOrigin::ThunderSword, -dmg, false, false);
    }
    ShowStrikeEffect(thunderFX, at, run.GetCastObjNode());
    // The leap is measured from the struck enemy, so it must still exist, though it need not be
    // alive.
    if (sheet.Skill_ThunderSwordSpreadUnlock.Value() < 1 || !struck) {
        return nullptr;
    }
    return NextLeapTarget(run, *struck.Get(), sheet.Skill_ThunderSwordSpreadDist.Value());
}

BaseEnemy* ThunderSwordLv1::NextLeapTarget(GameManager& run, const BaseEnemy& struck, float reach) {
    const float z0 = struck.GetTransform().Position().z;
    BaseEnemy* best = nullptr;
    float bestAhead = 0.0f;
    for (const Engine::Ref<BaseEnemy>& entry : run.GameData().Enemy()) {
        BaseEnemy* enemy = entry.Get();
        if (enemy == &struck || !StrikableEnemy(enemy)) {
            continue;
        }
        // Only the lane counts: sideways distance does not.
        const float ahead = enemy->GetTransform().Position().z - z0;
        // With the struck enemy at z = 10 and a reach of 5, enemies at z = 9, 13, 15 and 12 give
        // -1, 3, 5 and 2: the first is behind, 3 is taken, 5 is not nearer, and 2 wins.
        if (ahead > 0.0f && ahead <= reach && (best == nullptr || ahead < bestAhead)) {
            best = enemy;
            bestAhead = ahead;
        }
    }
    return best;
}

}  // namespace Quarn::Game
