// BaseHero: the hero's life (its start, sheet hooks, health, death and reset) and its movement.
#include "creatures/hero/BaseHero.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/boss/EnemyAttack.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/upgrade/PassiveSkillContainer.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/anim/Animator.h"
#include "framework/events/BusEvents.h"
#include "framework/vocab/GameMode.h"
#include "run/GameManager.h"
#include "run/formula/GameFormula.h"
#include "run/weapons/Summons.h"

namespace Quarn::Creature::Hero {

namespace {

// Runs the hero's life against the run's player sheet, whose Health value is the master copy.
// Damage, healing and life steal write to the sheet; UpdateHealth listens to it, copies the value
// into the creature, tells the label and starts the death path. Init hooks these listeners and
// OnDestroy removes them, while summons and targeting wait for a delayed task. Without a run,
// health changes do nothing and cooldown multipliers are 1. The game mode decides how a death ends
// and whether life steal works.
bool IsChallengeMode(Main::GameMode mode) {
    const int value = static_cast<int>(mode);
    return value >= 40 && value <= 44;
}

// The enemy a collider belongs to: on its own object or an ancestor of it.
BaseEnemy* EnemyOf(Engine::Collider& collider) {
    Engine::SceneObject& object = collider.GetSceneObject();
    // A boss's attack volume hangs under the boss but is not its body.
    if (object.GetComponent<::Quarn::Creature::Enemy::EnemyAttack>() != nullptr) {
        return nullptr;
    }
    if (auto* enemy = object.GetComponent<BaseEnemy>()) {
        return enemy;
    }
    return object.GetComponentInParent<BaseEnemy>();
}

}  // namespace

BaseHero::BaseHero() = default;
BaseHero::~BaseHero() = default;

// Outside a run the multiplier is 1, which leaves a cooldown as it is; the next two methods keep
// the same rule.
float BaseHero::NormalAtkCoolDownMulti() const {
    Game::GameManager* run = Run();
    return run != nullptr ? run->m_PlayerData().NormalAtk_CoolDownMultiplier.Value() : 1.0f;
}

float BaseHero::SwordCoolDownMulti() const {
    Game::GameManager* run = Run();
    return run != nullptr ? run->m_PlayerData().Skill_CoolDownMultiplier.Value() : 1.0f;
}

float BaseHero::ActiveSkillCoolDownMulti() const {
    Game::GameManager* run = Run();
    return run != nullptr ? run->m_PlayerData().ActiveSkill_CoolDownMultiplier.Value() : 1.0f;
}

// May run again on the same hero, so everything the last life left is dropped or hooked afresh:
// listeners, summons, upgrade skills and the targeting flag.
void BaseHero::Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hardCoef,
                    float atkCoef) {
    nextShootBigArrow = false;
    Creature::Init(std::move(creatureConfig), hardCoef, atkCoef);
    deathHandled_ = false;
    if (Game::GameManager* run = Run()) {
        auto& health = run->m_PlayerData().Health;
        // Removing before adding keeps one subscription however often Init runs; twice hooked, one
        // change would call the handler twice. The hooks below follow the same pattern.
        health.OnValueUpdated.Remove(this, &BaseHero::UpdateHealth);
        health.OnValueUpdated.Add(this, &BaseHero::UpdateHealth);
        // Must come after Creature::Init, so that the sheet's health replaces whatever the base
        // set-up stored.
        SetCurrentHealth(health.Value());
    }
    // Clear drops every listener of the event, not just this hero's, so anything else that wants
    // to hear life steal has to subscribe after Init.
    OnLifeSteal.Clear();
    OnLifeSteal.Add(this, &BaseHero::StealLife);
    ReleaseSummons();
    // Destroys the upgrade skills, which the hero owns; a raw pointer to one taken before this is
    // no longer valid.
    activeSkills.clear();
    startFindTarget = false;
    if (Game::GameManager* run = Run()) {
        Game::PlayerData& sheet = run->m_PlayerData();
        sheet.PassiveSkill_BigSword.OnValueUpdated.Remove(this, &BaseHero::AddSkillBigSword);
        sheet.PassiveSkill_BigSword.OnValueUpdated.Add(this, &BaseHero::AddSkillBigSword);
        sheet.PassiveSkill_BigArrow.OnValueUpdated.Remove(this, &BaseHero::AddSkillBigArrow);
        sheet.PassiveSkill_BigArrow.OnValueUpdated.Add(this, &BaseHero::AddSkillBigArrow);
        sheet.PassiveSkill_ThunderSword.OnValueUpdated.Remove(this,
                                                              &BaseHero::AddSkillThunderSword);
        sheet.PassiveSkill_ThunderSword.OnValueUpdated.Add(this, &BaseHero::AddSkillThunderSword);
        sheet.PassiveSkill_ThunderArrow.OnValueUpdated.Remove(this,
                                                              &BaseHero::AddSkillThunderArrow);
        sheet.PassiveSkill_ThunderArrow.OnValueUpdated.Add(this, &BaseHero::AddSkillThunderArrow);
        sheet.PassiveSkill_MultiArrow.OnValueUpdated.Remove(this, &BaseHero::AddSkillMultiArrow);
        sheet.PassiveSkill_MultiArrow.OnValueUpdated.Add(this, &BaseHero::AddSkillMultiArrow);
        sheet.PassiveSkill_MultiSword.OnValueUpdated.Remove(this, &BaseHero::AddSkillMultiSword);
        sheet.PassiveSkill_MultiSword.OnValueUpdated.Add(this, &BaseHero::AddSkillMultiSword);
    }
    if (Game::GameManager* run = Run()) {
        run->OnBigBossMeet.Remove(this, &BaseHero::PauseWalkAnim);
        run->OnBigBossMeet.Add(this, &BaseHero::PauseWalkAnim);
        run->OnBigBossDeath.Remove(this, &BaseHero::ResumeWalkAnim);
        run->OnBigBossDeath.Add(this, &BaseHero::ResumeWalkAnim);
    }
    // Detached, so Init returns at once while the summons and the targeting are still to come.
    BeginTargetingLater().Detach();
}

Engine::Task<void> BaseHero::BeginTargetingLater() {
    // Real time: a paused game still lets the hero pick its first target.
    co_await Engine::Delay(1.0f, Engine::TimeMode::Unscaled);
    // The first pass builds the summons from the counts the sheet holds by now; the listeners
    // added next then deal with later changes. Targeting opens last.
    InitSummon();
    HookSummonCounts();
    startFindTarget = true;
}

// Found on first use and then kept. While no animator is found each call searches again, so
// callers must accept null.
Engine::Animator* BaseHero::HeroAnimator() {
    if (!animator_) {
        animator_ = GetSceneObject().GetComponentInChildren<Engine::Animator>();
    }
    return animator_.Get();
}

void BaseHero::PauseWalkAnim(BaseEnemy* /*boss*/) {
    if (Engine::Animator* animator = HeroAnimator()) {
        animator->SetBool("Walk", false);
    }
}

void BaseHero::ResumeWalkAnim(BaseEnemy* /*boss*/) {
    if (Engine::Animator* animator = HeroAnimator()) {
        animator->SetBool("Walk", true);
    }
}

void BaseHero::OnStart() {
    // The tower hero stands and fights; every other mode starts on the run.
    if (Engine::Animator* animator = HeroAnimator()) {
        const Game::GameManager* run = Run();
        animator->SetBool("Walk", run == nullptr || run->CurMode() != Main::GameMode::Main);
    }
    // The empty check keeps a second start from subscribing twice, which would handle one click as
    // two.
    if (subscriptions_.Empty()) {
        subscriptions_.Add(
            Bus::Subscribe<Bus::UseActiveSkill>(this, &BaseHero::OnClickActiveSkill));
    }
}

void BaseHero::OnUpdate() {
    // The enemies' aim leads only a running hero.
    if (const auto* mover = Mover()) {
        // Set before the base update, so code that reads it there sees this frame's state. Without
        // a mover the last value stays, true at first.
        isMoving = !mover->IsPlayerStop();
    }
    Creature::OnUpdate();
    CheckActiveSkillCast();
}

::Quarn::Creature::Enemy::PlayerMoveManager* BaseHero::Mover() const {
    // The run's own mover comes first. With no run, or a run without a mover, the hero's ancestors
    // are searched, and the result can still be null.
    if (const Game::GameManager* run = gameManager.Get()) {
        if (::Quarn::Creature::Enemy::PlayerMoveManager* mover = run->MoveManager()) {
            return mover;
        }
    }
    return GetSceneObject().GetComponentInParent<::Quarn::Creature::Enemy::PlayerMoveManager>();
}

// Takes back the sheet listeners, both those Init adds and the four on the summon counts. A new
// sheet hook needs its matching removal here.
void BaseHero::UnhookSheet() {
    if (Game::GameManager* run = Run()) {
        Game::PlayerData& sheet = run->m_PlayerData();
        sheet.Health.OnValueUpdated.Remove(this, &BaseHero::UpdateHealth);
        sheet.Skill_UnitCount.OnValueUpdated.Remove(this, &BaseHero::InitSummonSkill);
        sheet.Skill_BigSwordUnitCount.OnValueUpdated.Remove(this, &BaseHero::InitSummonBigSword);
        sheet.Pet_DogCount.OnValueUpdated.Remove(this, &BaseHero::InitSummonDog);
        sheet.Pet_DragonCount.OnValueUpdated.Remove(this, &BaseHero::InitSummonDragon);
        sheet.PassiveSkill_BigSword.OnValueUpdated.Remove(this, &BaseHero::AddSkillBigSword);
        sheet.PassiveSkill_BigArrow.OnValueUpdated.Remove(this, &BaseHero::AddSkillBigArrow);
        sheet.PassiveSkill_ThunderSword.OnValueUpdated.Remove(this,
                                                              &BaseHero::AddSkillThunderSword);
        sheet.PassiveSkill_ThunderArrow.OnValueUpdated.Remove(this,
                                                              &BaseHero::AddSkillThunderArrow);
        sheet.PassiveSkill_MultiArrow.OnValueUpdated.Remove(this, &BaseHero::AddSkillMultiArrow);
        sheet.PassiveSkill_MultiSword.OnValueUpdated.Remove(this, &BaseHero::AddSkillMultiSword);
    }
    // Goes with the four count listeners removed above; left set, it would claim hooks that no
    // longer exist.
    summonCountsHooked_ = false;
}

// The run's events and the bus call handlers on this object, so they are unhooked before it goes
// away.
void BaseHero::OnDestroy() {
    UnhookSheet();
    if (Game::GameManager* run = Run()) {
        run->OnBigBossMeet.Remove(this, &BaseHero::PauseWalkAnim);
        run->OnBigBossDeath.Remove(this, &BaseHero::ResumeWalkAnim);
    }
    subscriptions_.Clear();
    ReleaseSummons();
}

void BaseHero::OnTriggerEnter(Engine::Collider& other) {
    BaseEnemy* enemy = EnemyOf(other);
    // A dead enemy's body neither hurts the hero nor takes another blow.
    if (enemy == nullptr || enemy->IsDead()) {
        return;
    }
    // Read once before either blow, so both sides are worked out from the same health. The contact
    // costs the enemy all it has: at 30 health its event carries -30, while the hero loses what
    // the formula returns.
    const auto enemyHealth = enemy->CurrentHealth();
    // Outside a run the hero has no health to lose; the enemy still takes the blow.
    Game::GameManager* run = Run();
    const std::int64_t hurt = run != nullptr ? run->Formula().GetMonsterDmgToPlayer(
                                                   enemy, static_cast<float>(enemyHealth))
                                             : 0;
    OnHealthValueChange.Invoke(nullptr, DamageOrigin::EnemyCollision, -hurt, false, false);
    enemy->OnHealthValueChange.Invoke(nullptr, DamageOrigin::Hero, -enemyHealth, false, false);
}

// --- health ------------------------------------------------------------------------------

void BaseHero::HealthValueChange(IWeapon*, DamageOrigin origin, std::int64_t change, bool isCrit,
                                 bool isHyperCrit) {
    Game::GameManager* run = Run();
    if (run == nullptr) {
        return;
    }
    auto& health = run->m_PlayerData().Health;
    // Only healing is scaled by HealRate. The product is rounded to the nearest whole number,
    // halves going to the even one in the default rounding mode: at rate 0.5 a heal of 5 gives 2.5
    // and adds 2, a heal of 7 gives 3.5 and adds 4.
    if (change > 0) {
        const float healed = run->m_PlayerData().HealRate * static_cast<float>(change);
        health.SetValue(health.Value() +
                        static_cast<std::int64_t>(std::nearbyint(static_cast<double>(healed))));
        return;
    }
    health.SetValue(health.Value() + change);
    // The sheet already holds the new health when the listeners are told. A change of zero writes
    // the sheet but reports no hurt.
    if (change < 0) {
        run->OnPlayerGetHurt.Invoke(origin, static_cast<float>(change), isCrit, isHyperCrit);
    }
}

void BaseHero::HealthPercentageChange(IWeapon* weapon, DamageOrigin origin, float percent) {
    Game::GameManager* run = Run();
    if (run == nullptr) {
        return;
    }
    // The percentage is taken from the sheet's current health. A positive result passes through
    // the healing branch, so HealRate scales it too.
    HealthValueChange(weapon, origin, PercentChange(run->m_PlayerData().Health.Value(), percent),
                      false, false);
}

// Values of 10, 0, -5, 20 and 0 in turn run OnDeath twice, at the first 0 and at the last: -5
// finds the death already handled, and 20 clears the flag.
void BaseHero::UpdateHealth(std::int64_t newNum) {
    SetCurrentHealth(newNum);
    OnHealthUIUpdate.Invoke(CurrentHealth());
    if (CurrentHealth() > 0) {
        deathHandled_ = false;
        return;
    }
    // One death path per death: several hits landing on a dead hero (one frame of arrows and
    // bodies) do not open the revive or end the run again; a revive re-arms it.
    if (!deathHandled_) {
        // Set before the call, so a health update raised from inside OnDeath cannot start it
        // again.
        deathHandled_ = true;
        OnDeath();
    }
}

void BaseHero::StealLife(std::int64_t value) {
    Game::GameManager* run = Run();
    // Challenge modes give no life steal. Elsewhere the value is added as it is, without HealRate,
    // and goes through the sheet so that UpdateHealth hears it.
    if (run == nullptr || IsChallengeMode(run->CurMode())) {
        return;
    }
    auto& health = run->m_PlayerData().Health;
    health.SetValue(health.Value() + value);
}

void BaseHero::OnDeath() {
    Game::GameManager* run = Run();
    if (run == nullptr) {
        return;
    }
    // Checked before the revives: a challenge ends at once even when ReviveTimes is above 0.
    if (IsChallengeMode(run->CurMode())) {
        Bus::Send<Bus::GameOver>(false);
        return;
    }
    // At 0 the death is final; at 1 or more both revive events go out, in this order. The count is
    // only read here, so using up a revive is left to others.
    if (run->m_PlayerData().ReviveTimes <= 0) {
        Bus::Send<Bus::YouAreDead>();
    } else {
        Bus::Send<Bus::ReviveByAbility>();
        Bus::Send<Bus::OpenRevivePanel>();
    }
}

// Keeps the upgrade skills and resets each, whereas Init drops them. All summons are released
// first, so InitSummon at the end rebuilds them from none to the sheet's counts.
void BaseHero::Reset() {
    ReleaseSummons();
    attackTarget_ = nullptr;
    for (const auto& skill : activeSkills) {
        skill->Reset();
    }
    InitSummon();
}

}  // namespace Quarn::Creature::Hero
