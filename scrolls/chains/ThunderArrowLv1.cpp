// ThunderArrowLv1: the first thunder-arrow level, whose strikes hit as a weapon of their own.
#include "scrolls/chains/ThunderArrowLv1.h"

#include <glm/geometric.hpp>
#include <utility>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"
#include "run/GameManager.h"
#include "run/PlayData.h"
#include "run/PlayerData.h"
#include "run/RunRandom.h"
#include "run/formula/GameFormula.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"

namespace Quarn::Game {

namespace {

// Lets an arrow hit on an enemy call down waves of thunder on the enemies around the hero. A hit
// that wins the chance roll takes a list of targets in range, then starts two detached tasks: one
// strikes that list wave after wave, the other holds isBlock so that no new strike begins until
// the interval is over. Both tasks use the level through a plain pointer and share the
// cancellation token of pending_, so a reset must cancel them. Damage is dealt with the level
// itself as the weapon, and its hit and kill callbacks pass the results on to the hero's thunder
// events.
constexpr float kWaveSeconds = 0.5f;

}  // namespace

ThunderArrowLv1::ThunderArrowLv1(std::string assetName, std::vector<LevelStep> ownSteps)
    : LevelStepScroll(std::move(assetName), "ThunderArrowLv1", std::move(ownSteps)) {}

// The attribute steps run before the hook is added, so the first arrow hit already sees this
// level's values on the sheet.
void ThunderArrowLv1::OnTrigger() {
    LevelStepScroll::OnTrigger();
    if (BaseHero* hero = RunHeroOrNull(gameManager.Get())) {
        hooks_.Hook(*hero, hero->OnArrowHitEnemy, this, &ThunderArrowLv1::OnArrowHit);
    }
}

void ThunderArrowLv1::ResetValue() {
    hooks_.Clear();
    // A cancelled HoldBlock never reaches the line that lifts the block, so isBlock has to be
    // cleared here as well; otherwise the next run would start blocked for good.
    pending_.CancelAll();
    isBlock = false;
}

// Raises the thunder event and not OnArrowHitEnemy, the one OnArrowHit listens to, so this call
// does not roll for a further strike. The float conversion can round damage above 16,777,216.
void ThunderArrowLv1::OnHitEnemy(BaseEnemy* enemy, std::int64_t damage, bool /*isCrit*/,
                                 bool /*isHyperCrit*/) {
    if (BaseHero* hero = RunHeroOrNull(gameManager.Get())) {
        hero->OnArrowThunderHitEnemy.Invoke(enemy, static_cast<float>(damage));
    }
}

void ThunderArrowLv1::OnKillEnemy(BaseEnemy* enemy) {
    if (BaseHero* hero = RunHeroOrNull(gameManager.Get())) {
        hero->OnArrowThunderKillEnemy.Invoke(enemy);
    }
}

// Uses the hit only as an occasion to roll: the enemy hit gets no special place, and its crit flag
// is handed on to choose red thunder.
void ThunderArrowLv1::OnArrowHit(BaseEnemy* /*enemy*/, std::int64_t /*damage*/, bool isCrit,
                                 bool /*isHyperCrit*/) {
    GameManager* run = gameManager.Get();
    BaseHero* hero = hooks_.Hero();
    if (run == nullptr || hero == nullptr) {
        return;
    }
    PlayerData& sheet = run->m_PlayerData();
    // The draw may equal the chance.
    if (RunRandom::Draw() > sheet.NormalAtk_ThunderArrowThunderRate.Value() || isBlock) {
        return;
    }
    const glm::vec3 from = hero->GetTransform().Position();
    const float range = run->Formula().GetArrowRange();
    // Range is measured from the hero, not from the enemy hit, and an enemy exactly at the range
    // is left out. The list is fixed here: enemies that come close later are not added, and listed
    // ones that move away are still struck.
    std::vector<Engine::Ref<BaseEnemy>> targets;
    for (const Engine::Ref<BaseEnemy>& entry : run->GameData().Enemy()) {
        const BaseEnemy* enemy = entry.Get();
        if (StrikableEnemy(enemy) &&
            glm::distance(enemy->GetTransform().Position(), from) < range) {
            targets.push_back(entry);
        }
    }
    if (targets.empty()) {
        return;  // no strike and no block: the next hit rolls again
    }
    // Set before the tasks start, so that no later hit can begin a second strike in the meantime.
    isBlock = true;
    Waves(run, this, pending_.Token(), pending_.Counter(), std::move(targets),
          sheet.NormalAtk_ThunderAtkTimes.Value(), isCrit)
        .Detach();
    // The interval runs beside the waves, not after them. With an interval of 1 s and four waves,
    // the last wave falls at about 1.5 s, so a new strike may overlap the old one.
    HoldBlock(run, this, pending_.Token(), pending_.Counter(), sheet.NormalAtk_ThunderAtkCD.Value())
        .Detach();
}

Engine::Task<void> ThunderArrowLv1::HoldBlock(Engine::Ref<GameManager> run, ThunderArrowLv1* self,
                                              Engine::CancellationToken token,
                                              std::shared_ptr<int> counter, float seconds) {
    RunningStrike running(std::move(counter));
    co_await Engine::Delay(seconds, Engine::TimeMode::Scaled, token);
    // A cancelled wait throws before this point, so the level is still there.
    if (run.Get() != nullptr && !token.IsCancelled()) {
        self->isBlock = false;
    }
}

Engine::Task<void> ThunderArrowLv1::Waves(Engine::Ref<GameManager> run, ThunderArrowLv1* self,
                                          Engine::CancellationToken token,
                                          std::shared_ptr<int> counter,
                                          std::vector<Engine::Ref<BaseEnemy>> targets, int waves,
                                          bool crit) {
    RunningStrike running(std::move(counter));
    // Three waves strike at about 0, 0.5 and 1 s of scaled time. Zero waves strike nothing, though
    // the block is still held.
    for (int wave = 0; wave < waves; ++wave) {
        GameManager* live = run.Get();
        if (live == nullptr || token.IsCancelled()) {
            co_return;
        }
        self->StrikeWave(*live, targets, crit);
        co_await Engine::Delay(kWaveSeconds, Engine::TimeMode::Scaled, token);
    }
}

// The sheet is read anew for each wave, so an attribute changed during a strike affects its
// remaining waves.
void ThunderArrowLv1::StrikeWave(GameManager& run,
                                 const std::vector<Engine::Ref<BaseEnemy>>& targets, bool crit) {
    const PlayerData& sheet = run.m_PlayerData();
    float multi = 1.0f;
    const Engine::ObjectTemplate* effect = &thunderFX;
    if (sheet.NormalAtk_ThunderToRedThunderRate.Value() > 0.0f && crit) {
        multi = sheet.NormalAtk_RedThunderAtkCoef.Value();
        effect = &redThunderFX;
    }
    const float perTarget = sheet.NormalAtk_ThunderArrowMoreEnemyDmg.Value();
    // OnArrowHit never passes an empty list, which keeps size() - 1 from wrapping around. With
    // four targets and 0.1 per target, a multiplier of 1 becomes 1.3 for each of them.
    if (perTarget > 0.0f) {
        // Every target of the list counts, also one that has gone since the list was taken.
        multi += perTarget * static_cast<float>(targets.size() - 1);
    }
    for (const Engine::Ref<BaseEnemy>& target : targets) {
        BaseEnemy* enemy = target.Get();
        // Checked again in each wave, because a target may have died or been destroyed since the
        // list was taken.
        if (!StrikableEnemy(enemy)) {
            continue;
        }
        // The position is copied before the damage is dealt, so the effect does not need the enemy
        // after a hit that may kill it.
        const glm::vec3 at = enemy->GetTransform().Position();
        // The arrow's crit reaches the damage only through multi; the flags passed here and to the
        // health event stay false.
        const std::int64_t dmg = run.Formula().GetEnemyHurtDmg(this, enemy, false, false, multi);
        enemy->OnHealthValueChange.Invoke(this, DamageOrigin::ThunderArrow, -dmg, false, false);
        if (thunderFX.IsValid()) {
            ShowStrikeEffect(*effect, at, run.GetCastObjNode());
        }
    }
}

}  // namespace Quarn::Game
