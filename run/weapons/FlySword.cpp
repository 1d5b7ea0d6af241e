/*
 * Runs a sword that waits by the hero, flies at a target, strikes and cools down before it can fly
 * again. UpdateSummon either counts the cooldown or moves the sword, and OnTriggerEnter deals the
 * damage. A strike or a lost target leads to DestroyAndCoolDown, which puts the sword back and
 * starts the cooldown, or removes it if MarkRelease came during the flight. isOut and isCoolDown
 * hold the current stage, and the collider is off while the sword cools. The big sword adds its
 * own events on top.
 */
#include "run/weapons/FlySword.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/formula/GameFormula.h"
#include "run/pools/EffectPoolManager.h"
#include "run/pools/HeroCastObjPoolManager.h"

namespace Quarn::Game {

namespace {

bool VfxOn() {
    // Effects count as on when there is no effect pool to ask.
    return !Effect::EffectPoolManager::IsExist() || Effect::EffectPoolManager::Instance()->isVFXOn;
}

}  // namespace

void FlySword::OnCreate() {
    col = GetComponent<Engine::Collider>();
}

// Outside a run the range is 0, which keeps UpdateSummon from ever sending the sword out.
float FlySword::ValidDistance() const {
    GameManager* run = Run();
    return run != nullptr
               ? run->Formula().GetFlySwordDistance(m_skill != nullptr ? m_skill->atkRange() : 0.0f)
               : 0.0f;
}

void FlySword::Setup(Skill::BaseSkill* skill, Creature::Creature* target,
                     std::function<glm::vec3()> getHeroPosition) {
    Summons::Setup(skill, target, std::move(getHeroPosition));
    isBigSword = false;
    DecideThunder();
}

void FlySword::ResetPosition() {
    Summons::ResetPosition();
    const glm::vec3 p = RunRandom::Source().InsideUnitSphere();
    // Places the sword near the hero, between 0.1 below and 0.9 above the hero's position and
    // never behind it in z. A random point of (0.4, -0.8, -0.4) gives an offset of (0.2, 0, 0.1).
    glm::vec3 pos =
        HeroPosition() + glm::vec3(p.x * 0.5f, p.y * 0.5f + 0.4f, std::abs(p.z) * 0.25f);
    // Lifts a sword that would start in or close to the ground.
    if (pos.y < 0.1f) {
        pos.y += RunRandom::Source().Range(0.2f, 0.5f);
    }
    Engine::Transform& t = GetTransform();
    t.SetLocalPosition(pos);
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

float FlySword::HeroDistanceTo(const Creature::Creature& target) const {
    return glm::distance(HeroPosition(), target.GetTransform().Position());
}

void FlySword::OnNewTargetFound() {
    if (!isOut) {
        return;
    }
    Creature::Creature* target = m_Target.Get();
    if (target != nullptr && HeroDistanceTo(*target) > ValidDistance()) {
        // The multiplier is stored first, so DestroyAndCoolDown has applied it by the time it
        // announces the cooldown.
        NoTargetPenalty();
        DestroyAndCoolDown();
        return;
    }
    m_changeTargetEver = true;
}

// A sword still waiting by the hero has lost nothing, so it pays no penalty.
void FlySword::OnTargetMissing() {
    if (!isOut) {
        return;
    }
    NoTargetPenalty();
    DestroyAndCoolDown();
}

void FlySword::NoTargetPenalty() {
    PlayerData* sheet = Sheet();
    SetOneTimeCDMultiplier(sheet != nullptr ? sheet->Skill_NoTargetCoolDownMulti.Value() : 1.0f);
}

void FlySword::UpdateSummon() {
    const float dt = GetWorld().GetTime().deltaTime;
    if (isCoolDown) {
        coolDown -= dt;
        OnCoolDownUpdate.Invoke(coolDown, curFullCD);
        // The listeners get the last value first, which can be below zero. The sword does not move
        // in the frame its cooldown ends.
        if (coolDown < 0.0f) {
            FinishCoolDown();
        }
        return;
    }
    Creature::Creature* target = m_Target.Get();
    // With no target in range the sword holds its place, and isOut is left as it was.
    if (target == nullptr || HeroDistanceTo(*target) >= ValidDistance()) {
        return;
    }
    isOut = true;
    const glm::vec3 targetPos = target->GetTransform().Position();
    // The sword aims at a fixed height over the target's ground position, whatever the target's
    // own height.
    const glm::vec3 dest(targetPos.x, 0.25f, targetPos.z);
    Engine::Transform& t = GetTransform();
    const glm::vec3 offset = dest - t.Position();
    const float remaining = glm::length(offset);
    GameManager* run = Run();
    const float flight = run != nullptr ? run->Formula().GetPlayerSpeedForward() +
                                              run->Formula().GetFlySwordSpeed() * 0.2f
                                        : 0.0f;
    // The hero's forward speed is part of the sum, so the sword keeps pace with the run. With a
    // hero speed of 5 and a sword speed of 10 it flies at 5 + 2 + 2 = 9 units per second.
    const float step = dt * (flight + 2.0f);
    // Landing on the point when it is within one step prevents overshooting, and also avoids
    // dividing by a remaining distance of 0.
    t.SetPosition(remaining <= step ? dest : t.Position() + offset / remaining * step);
    // Facing a point: the forward axis points from that point toward the sword.
    const glm::vec3 away = t.Position() - dest;
    if (glm::length(away) > 1e-5f) {
        t.SetRotation(Engine::Transform::LookRotation(away));
    }
}

void FlySword::RandomFloat() {
    Engine::SceneObject* blade = floatObj.Get();
    if (blade == nullptr) {
        return;
    }
    // Sine and cosine of one angle carry the blade round a circle of radius m_floatMagnitude. The
    // sword's height shifts the angle, so swords at different heights swing out of step.
    const float a = (GetTransform().Position().y + static_cast<float>(GetWorld().GetTime().time)) *
                    m_floatSpeed;
    blade->GetTransform().SetLocalPosition(
        glm::vec3(std::sin(a) * m_floatMagnitude, std::cos(a) * m_floatMagnitude, 0.0f));
}

void FlySword::SetColliderOn(bool on) {
    if (Engine::Collider* collider = col.Get()) {
        collider->SetEnabled(on);
    }
}

// Sets the remaining time directly and leaves curFullCD alone. Zero or less makes the sword ready
// and raises the finish event, even if it was not cooling.
void FlySword::SetCurCDTime(float time) {
    coolDown = time;
    isCoolDown = time > 0.0f;
    if (isCoolDown) {
        SetColliderOn(false);
        OnCoolDownStartCB.Invoke();
    } else {
        SetColliderOn(true);
        OnCoolDownFinishCB.Invoke();
    }
}

// A running cooldown is scaled at once: 4 seconds left with a multiplier of 0.5 become 2.
// Otherwise the multiplier waits for the next cooldown, and a second call replaces it rather than
// adding to it.
void FlySword::SetOneTimeCDMultiplier(float multiplier) {
    if (isCoolDown) {
        coolDown *= multiplier;
        return;
    }
    nextCoolDownDecrease = true;
    nextCoolDownDecreaseMultiplier = multiplier;
}

// A sword in flight is allowed to finish: the flag makes DestroyAndCoolDown release it in place of
// cooling. One at rest or cooling goes at once.
void FlySword::MarkRelease(std::function<void()> release) {
    onRelease = std::move(release);
    if (!isOut) {
        Release();
    } else {
        isDestroyInsteadCD = true;
    }
}

void FlySword::Release() {
    // Moved out first: the handler may drop the last reference to this sword's owner lists.
    std::function<void()> handler = std::move(onRelease);
    // A moved-from function is not guaranteed to be empty, so it is cleared by hand to keep the
    // handler from running twice.
    onRelease = nullptr;
    if (handler) {
        handler();
    }
    GetSceneObject().Destroy();
}

void FlySword::DestroyAndCoolDown() {
    if (isDestroyInsteadCD) {
        Release();
        return;
    }
    const float baseCoolDown = m_skill != nullptr ? m_skill->fullCoolDown() : 0.0f;
    GameManager* run = Run();
    curFullCD =
        run != nullptr ? run->Formula().GetFlySwordFullCoolDown(baseCoolDown) : baseCoolDown;
    ResetPosition();
    m_changeTargetEver = false;
    isCoolDown = true;
    isOut = false;
    coolDown = curFullCD;
    SetColliderOn(false);
    if (nextCoolDownDecrease) {
        // Only the time left is shortened, not curFullCD: a full cooldown of 6 with a multiplier
        // of 0.5 starts at 3, and listeners are told 3 of 6. The multiplier is used up here.
        coolDown *= nextCoolDownDecreaseMultiplier;
        nextCoolDownDecrease = false;
    }
    OnCoolDownStartCB.Invoke();
}

void FlySword::FinishCoolDown() {
    isOut = false;
    isCoolDown = false;
    SetColliderOn(true);
    OnCoolDownFinishCB.Invoke();
    // Thunder is rolled again for the coming flight, after listeners have heard that the sword is
    // ready.
    DecideThunder();
}

void FlySword::DecideThunder() {
    PlayerData* sheet = Sheet();
    const float rate = sheet != nullptr ? sheet->Skill_ThunderSwordThunderRate.Value() : 0.0f;
    // A rate of 0 skips the draw, so it takes nothing from the run's random sequence.
    SetThunder(rate > 0.0f && RunRandom::Source().Value() < rate);
}

void FlySword::SetThunder(bool value) {
    isThunder = value;
    OnDecideThunder.Invoke(value);
}

void FlySword::OnTriggerEnter(Engine::Collider& other) {
    // The enemy on the touched object or one of its ancestors.
    BaseEnemy* enemy = other.GetSceneObject().GetComponentInParent<BaseEnemy>();
    GameManager* run = Run();
    // A released sword exists until the frame ends, so the destroyed test keeps it from striking
    // again in that time.
    if (enemy == nullptr || run == nullptr || GetSceneObject().IsDestroyed()) {
        return;  // a sword outside a run has no formulas to strike with
    }
    GameFormula& formula = run->Formula();
    // Crit and damage are settled once, before DestroyAndCoolDown moves the sword and clears its
    // flight state. Each hit below shares them, unlike an arrow's strikes, which roll separately.
    const bool isCrit = formula.GetSwordCrit(this, enemy);
    const bool isHyperCrit = isCrit && formula.GetSwordHyperCrit();
    const std::int64_t dmg = formula.GetEnemyHurtDmg(this, enemy, isCrit, isHyperCrit, 1.0f);
    const int hits = formula.GetSwordHitCount();
    if (hitFX.IsValid() && VfxOn()) {
        // The contact point is read now, while the sword is still at the enemy.
        const glm::vec3 at = other.ClosestPointOnBounds(GetTransform().Position());
        Engine::SceneObject* fx =
            HeroCastObjPoolManager::IsExist()
                ? HeroCastObjPoolManager::Instance()->GetCastObj(hitFX, CastObjNode())
                : hitFX.Instantiate(GetWorld(), CastObjNode());
        if (fx != nullptr) {
            fx->GetTransform().SetPosition(at);
        }
    }
    // Back beside the hero and cooling before the damage lands; a released sword is only
    // removed at the end of the frame, so the strike below still completes.
    DestroyAndCoolDown();
    const Engine::Ref<BaseEnemy> struck(enemy);
    // Stops early if a hit's listeners destroyed the enemy, so the raw pointer is not used after
    // that.
    for (int i = 0; i < hits && struck; ++i) {
        const std::int64_t heal =
            m_skill != nullptr ? formula.GetLifeSteal(*this, *m_skill, static_cast<float>(dmg)) : 0;
        if (heal > 0) {
            if (BaseHero* hero = RunHero()) {
                hero->OnLifeSteal.Invoke(heal);
            }
        }
        if (isCrit) {
            OnSwordCrit(enemy, static_cast<float>(dmg));
        }
        enemy->OnHealthValueChange.Invoke(this, DamageOrigin::Sword, -dmg, isCrit, isHyperCrit);
    }
    // Cleared only now: the hero's sword-hit listeners still see this flight's thunder.
    SetThunder(false);
}

void FlySword::OnHitEnemy(BaseEnemy* enemy, std::int64_t dmg, bool isCrit, bool isHyperCrit) {
    if (BaseHero* hero = RunHero()) {
        hero->OnSwordHitEnemy.Invoke(enemy, this, dmg, isCrit, isHyperCrit);
    }
}

void FlySword::OnKillEnemy(BaseEnemy* enemy) {
    if (BaseHero* hero = RunHero()) {
        hero->OnSwordKillEnemy.Invoke(enemy, this);
    }
}

void FlySword::OnSwordCrit(BaseEnemy* enemy, float dmg) {
    if (BaseHero* hero = RunHero()) {
        hero->OnSwordCrit.Invoke(enemy, dmg);
    }
}

float FlySword::GetHealMulti() {
    PlayerData* sheet = Sheet();
    return sheet != nullptr ? sheet->Skill_LifeSteal.Value() : 0.0f;
}

void BigFlySword::Setup(Skill::BaseSkill* skill, Creature::Creature* target,
                        std::function<glm::vec3()> getHeroPosition) {
    FlySword::Setup(skill, target, std::move(getHeroPosition));
    // Has to follow the base set-up, which clears the flag.
    isBigSword = true;
}

// A big sword's kill raises both events, the general sword event first, so a listener on both
// hears it twice.
void BigFlySword::OnKillEnemy(BaseEnemy* enemy) {
    FlySword::OnKillEnemy(enemy);
    if (BaseHero* hero = RunHero()) {
        hero->OnBigSwordKillEnemy.Invoke(enemy, this);
    }
}

void BigFlySword::OnSwordCrit(BaseEnemy* enemy, float dmg) {
    FlySword::OnSwordCrit(enemy, dmg);
    if (BaseHero* hero = RunHero()) {
        hero->OnBigSwordCrit.Invoke(enemy, dmg);
    }
}

}  // namespace Quarn::Game
