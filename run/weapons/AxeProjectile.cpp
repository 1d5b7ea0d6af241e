/*
 * Moves a thrown axe out and back, marks where it will land and hands it back to its skill. Setup
 * hooks the run's boss events and gives the physics body the outward velocity; after a delay
 * AxeFlightAnimation calls SetFlyBack, which stops the body and lets CheckMove steer by curSpeed
 * and gravity instead. isBack tells the two flights apart, and isRecycled marks an axe that has
 * ended. Catching, falling behind, a target change and the boss events all end in RecycleAxe,
 * which also removes the marker.
 */
#include "run/weapons/AxeProjectile.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "creatures/skills/axe/AxeSkill.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/fx/SpriteRenderer.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/formula/GameFormula.h"
#include "run/pools/HeroCastObjPoolManager.h"

namespace Quarn::Game {

namespace {

constexpr float kLaneHalfWidth = 0.75f;
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

// --- drop point --------------------------------------------------------------------------

void AxeDropPoint::Setup(float axeFlyTime) {
    // Restarts the fade from a fully transparent outline, so a marker's earlier alpha does not
    // show through.
    fadeTime_ = axeFlyTime;
    elapsed_ = 0.0f;
    fading_ = true;
    if (Engine::SpriteRenderer* sprite = outline.Get()) {
        Engine::Color color = sprite->GetColor();
        color.a = 0.0f;
        sprite->SetColor(color);
    }
}

void AxeDropPoint::OnUpdate() {
    if (!fading_) {
        return;
    }
    elapsed_ += GetWorld().GetTime().deltaTime;
    // The alpha grows linearly and is capped at 1: with a fade time of 0.5 and 0.2 seconds elapsed
    // it is 0.4. A fade time of 0 or less shows the outline in full at the first update instead of
    // dividing by zero.
    const float alpha = fadeTime_ > 0.0f ? std::min(elapsed_ / fadeTime_, 1.0f) : 1.0f;
    if (Engine::SpriteRenderer* sprite = outline.Get()) {
        Engine::Color color = sprite->GetColor();
        color.a = alpha;
        sprite->SetColor(color);
    }
    fading_ = alpha < 1.0f;
}

// --- axe ---------------------------------------------------------------------------------

void AxeProjectile::OnCreate() {
    // Kept because SetAxeStop zeroes gravity; SetSpeed and ReturnGravity restore it from here.
    originGravity = gravity;
}

// bossHooked_ keeps a repeated Setup from adding the boss listeners twice. Without a run nothing
// is hooked and the flag stays down, so a later Setup can still do it.
void AxeProjectile::HookRun() {
    if (GameManager* run = Run(); run != nullptr && !bossHooked_) {
        if (BaseHero* runHero = run->GameData().Hero()) {
            hero = &runHero->GetSceneObject();
        }
        run->OnBigBossMeet.Add(this, &AxeProjectile::OnBossMeet);
        run->OnBigBossDeath.Add(this, &AxeProjectile::OnBossDeath);
        bossHooked_ = true;
    }
}

// The listeners hold a raw pointer to this axe, so they must be removed before it goes; an axe
// that was never hooked has nothing to remove.
void AxeProjectile::OnDestroy() {
    if (GameManager* run = Run(); run != nullptr && bossHooked_) {
        run->OnBigBossMeet.Remove(this, &AxeProjectile::OnBossMeet);
        run->OnBigBossDeath.Remove(this, &AxeProjectile::OnBossDeath);
    }
    bossHooked_ = false;
}

void AxeProjectile::Setup(Skill::BaseSkill* skill, float damage, float speed, float liveDistance,
                          int pierceCount, float pierceDmgMulti, const glm::vec3& dir, bool isCrit,
                          bool isHyperCrit) {
    HookRun();
    Projectile::Setup(skill, damage, speed, liveDistance, pierceCount, pierceDmgMulti, dir, isCrit,
                      isHyperCrit);
    baseSkill = skill;
    axeSkill_ = dynamic_cast<Skill::AxeSkill*>(skill);
    if (auto* body = GetComponent<Engine::PhysicsBody>()) {
        const float length = glm::length(dir);
        // The direction is normalised, so its length does not change the speed: (0, 0, 2) flies as
        // fast as (0, 0, 1). A direction of almost no length leaves the body still rather than
        // dividing by zero.
        body->SetVelocity(length > 1e-5f ? dir / length * speedForward : glm::vec3(0.0f));
    }
    GameManager* run = Run();
    backToPlayerTime = run != nullptr ? run->m_PlayerData().Axe_BackTime.Value() : 1.0f;
    if (skill != nullptr) {
        // The skill's listeners are plain callbacks: a weak handle makes an ended axe deaf.
        const Engine::Ref<AxeProjectile> self(this);
        skill->onAttackTargetChange.push_back([self] {
            if (AxeProjectile* axe = self.Get()) {
                axe->OnTargetChanged();
            }
        });
    }
}

void AxeProjectile::OnUpdate() {
    if (isRecycled) {
        return;
    }
    Projectile::OnUpdate();
    // Tested again in case the base update recycled the axe; an ended axe must not be moved or
    // stopped.
    if (isRecycled) {
        return;
    }
    CheckMove();
    CheckStop();
}

// The axe's lifetime depends on how far it lies behind the hero, not on the distance it has flown.
void AxeProjectile::CheckAlive() {
    if (!isRecycled && BehindHeroTooMuch()) {
        RecycleAxe();
    }
}

bool AxeProjectile::BehindHeroTooMuch() const {
    const Engine::SceneObject* heroNode = hero.Get();
    if (heroNode == nullptr) {
        return false;
    }
    // Forward is +z, so only an axe behind the hero gives a positive gap. With recycleDist 3, a
    // hero at z 10 leaves behind an axe at 6.5 but not yet one at 7.
    return heroNode->GetTransform().Position().z - GetTransform().Position().z > recycleDist;
}

// Runs only on the way back, since the physics body carries the outward flight. The position is
// moved with the speed from before this frame's gravity.
void AxeProjectile::CheckMove() {
    if (!isBack) {
        return;
    }
    const float dt = GetWorld().GetTime().deltaTime;
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + curSpeed * dt);
    curSpeed.y -= gravity * dt;
}

void AxeProjectile::CheckStop() {
    if (GetTransform().Position().y < stopHeightOffset) {
        SetAxeStop();
    }
}

// Zeroing the speed alone would not hold the axe: CheckMove would go on subtracting gravity and it
// would sink again next frame.
void AxeProjectile::SetAxeStop() {
    gravity = 0.0f;
    curSpeed = glm::vec3(0.0f);
}

void AxeProjectile::SetFlyBack() {
    // From here on CheckMove moves the axe, touching the hero catches it and a target change no
    // longer recalls it.
    isBack = true;
    if (auto* body = GetComponent<Engine::PhysicsBody>()) {
        // The body has to stop, or its outward velocity would add to the movement CheckMove makes.
        body->SetVelocity(glm::vec3(0.0f));
    }
    // Drawn once and shared, because the spot is random: a second call could put the marker
    // somewhere other than where the axe is heading.
    const glm::vec3 p = GetAxeReturnPos();
    SetSpeed(p);
    CreateDropHint(p);
}

glm::vec3 AxeProjectile::GetAxeReturnPos() const {
    const Engine::SceneObject* heroNode = hero.Get();
    const glm::vec3 h = heroNode != nullptr ? heroNode->GetTransform().Position() : glm::vec3(0.0f);
    const auto* mover = heroNode != nullptr
                            ? heroNode->GetComponentInParent<Creature::Enemy::PlayerMoveManager>()
                            : nullptr;
    const bool stopped = mover != nullptr && mover->IsPlayerStop();
    GameManager* run = Run();
    const float forward = run != nullptr ? run->Formula().GetPlayerSpeedForward() : 0.0f;
    // Leads a running hero by the distance covered during the return: at forward speed 4 and a
    // return time of 1.5 the spot lies 6 ahead. A hero standing still gets no lead.
    const float z = h.z + (stopped ? 0.0f : forward * backToPlayerTime);
    // The scatter around the hero is cut at the lane's edge: a hero at x 0.6 with radius 0.25
    // gives a range of 0.35 to 0.75, not 0.85. With a radius of 0 the range is empty and x is the
    // hero's own.
    const float low = std::max(h.x - ditherRadius, -kLaneHalfWidth);
    const float high = std::min(h.x + ditherRadius, kLaneHalfWidth);
    const float x = low < high ? RunRandom::Source().Range(low, high) : high;
    return glm::vec3(x, h.y, z) + frontOffset;
}

void AxeProjectile::SetSpeed(const glm::vec3& dropPos) {
    const float T = backToPlayerTime;
    const glm::vec3 a = GetTransform().Position();
    // CheckStop also runs during the outward flight and may have zeroed gravity, so it is restored
    // before the arc is worked out.
    gravity = originGravity;
    if (!(T > 0.0f)) {
        // No flight time: the axe drops where it is and waits to be picked up.
        curSpeed = glm::vec3(0.0f);
        return;
    }
    // The sideways and forward speeds cover the gap in T seconds. The upward speed is half of T
    // times gravity, which brings the axe back to its starting height after T: with T 1 and
    // gravity 9.8 it leaves at 4.9 and comes down at 4.9. The height of dropPos is not used.
    curSpeed = glm::vec3((dropPos.x - a.x) / T, T * 0.5f * gravity, (dropPos.z - a.z) / T);
}

void AxeProjectile::CreateDropHint(const glm::vec3& pos) {
    if (!dropHint.IsValid()) {
        return;
    }
    Engine::SceneObject* marker = dropHint.Instantiate(GetWorld(), CastObjNode());
    if (marker == nullptr) {
        return;
    }
    marker->GetTransform().SetPosition(pos);
    marker->GetTransform().SetRotation(kNoRotation);
    createdDropHint = marker->GetComponent<AxeDropPoint>();
    if (AxeDropPoint* point = createdDropHint.Get()) {
        // The fade takes as long as the flight, so the outline is complete when the axe is due.
        point->Setup(backToPlayerTime);
    }
}

void AxeProjectile::OnContact(Engine::Collider& other) {
    // Enemies are passed through without a word in the log.
    if (isRecycled || EnemyOf(other) != nullptr) {
        return;
    }
    if (isBack && other.GetSceneObject().GetComponentInParent<BaseHero>() != nullptr) {
        RecycleAxe();
        ShowCatchAxeFX();
        return;
    }
    Engine::Log::Error("[Projectile] hit something but not valid target.");
}

void AxeProjectile::ShowCatchAxeFX() {
    Engine::SceneObject* heroNode = hero.Get();
    if (!catchFX.IsValid() || heroNode == nullptr) {
        return;
    }
    // The run's pool lends the flash, which gives itself back when it fades; only a scene
    // without the pool makes one of its own.
    Engine::SceneObject* fx =
        HeroCastObjPoolManager::IsExist()
            ? HeroCastObjPoolManager::Instance()->GetCastObj(catchFX, heroNode)
            : catchFX.Instantiate(GetWorld(), heroNode);
    if (fx != nullptr) {
        fx->GetTransform().SetPosition(heroNode->GetTransform().Position() +
                                       glm::vec3(0.0f, 0.1f, 0.0f));
        fx->GetTransform().SetRotation(kNoRotation);
    }
}

void AxeProjectile::RecycleAxe() {
    if (isRecycled) {
        return;
    }
    // Raised before the calls below, so one that leads back here returns at the guard and the
    // skill gets its axe back only once.
    isRecycled = true;
    // The skill lives with the hero: an axe that outlived its hero has no hand to go back to.
    GameManager* run = Run();
    if (axeSkill_ != nullptr && run != nullptr && run->GameData().Hero() != nullptr) {
        axeSkill_->CatchAxe();
    }
    if (AxeDropPoint* point = createdDropHint.Get()) {
        point->GetSceneObject().Destroy();
    }
    DestroyProjectile();
}

// A returning axe keeps its course and can still be caught.
void AxeProjectile::OnTargetChanged() {
    if (!isBack && !isRecycled) {
        RecycleAxe();
    }
}

void AxeProjectile::OnBossMeet(BaseEnemy* enemy) {
    // A null boss is one already beaten: no fight starts.
    GameManager* run = Run();
    if (enemy == nullptr || run == nullptr) {
        return;
    }
    const auto& passed = run->GameData().PassAreaID();
    // A boss whose area is already on the passed list starts no fight, so the axe stays in play.
    const bool beaten =
        passed && std::find(passed->begin(), passed->end(), enemy->AreaID) != passed->end();
    if (!beaten) {
        RecycleAxe();
    }
}

void AxeProjectile::OnBossDeath(BaseEnemy* /*boss*/) {
    RecycleAxe();
}

// --- throw animation ---------------------------------------------------------------------

void AxeFlightAnimation::OnUpdate() {
    if (done_) {
        return;
    }
    elapsed_ += GetWorld().GetTime().deltaTime;
    if (elapsed_ >= flyOutTime) {
        // Raised even if the axe is gone or already recycled, so the turn is tried only once.
        done_ = true;
        if (auto* axe = GetComponent<AxeProjectile>(); axe != nullptr && !axe->isRecycled) {
            axe->SetFlyBack();
        }
    }
}

}  // namespace Quarn::Game
