// Dog: reach, running at the target, biting, and coming back beside the hero.
#include "run/summons/Dog.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/formula/GameFormula.h"
#include "run/summons/SummonSupport.h"

namespace Quarn::Game {

namespace {

// Runs a summon that chases the hero's target, bites it on contact and returns to the hero.
// UpdateSummon counts the cooldown down and moves the dog, while OnTriggerStay bites once the
// cooldown has run out and then restarts it. A bite passes through OnHitEnemy, which applies the
// damage and then tells the hero's listeners. isOut links chase and return: the chase sets it, and
// ResetPosition does nothing without it.
BaseEnemy* EnemyOf(Engine::Collider& collider) {
    Engine::SceneObject& object = collider.GetSceneObject();
    if (auto* enemy = object.GetComponent<BaseEnemy>()) {
        return enemy;
    }
    // Covers a collider that sits on a child node of the enemy.
    return object.GetComponentInParent<BaseEnemy>();
}

// Bodies that a dog beside the hero touches all the time and that are no targets.
bool IsFriendly(Engine::Collider& collider) {
    Engine::SceneObject& object = collider.GetSceneObject();
    return object.GetComponentInParent<BaseHero>() != nullptr ||
           object.GetComponentInParent<Summons>() != nullptr;
}

}  // namespace

float Dog::FullCoolDown() const {
    return SummonFullCoolDown(gameManager.Get(), m_skill);
}

float Dog::ValidDistance() const {
    return SummonReach(gameManager.Get(), m_skill);
}

void Dog::Setup(Skill::BaseSkill* skill, Creature::Creature* target,
                std::function<glm::vec3()> getHeroPosition) {
    Summons::Setup(skill, target, std::move(getHeroPosition));
    // The radius sets how close the dog runs. Without a sphere collider on a fresh dog it stays at
    // -1, the stop distance is negative, and the dog does not stop short of the target.
    if (const auto* ball = GetComponent<Engine::SphereCollider>()) {
        radius = ball->Radius();
    }
}

void Dog::ResetPosition() {
    // A dog already beside the hero keeps its place instead of jumping to a new random spot.
    if (!isOut) {
        return;
    }
    Summons::ResetPosition();
    Engine::Random& random = RunRandom::Source();
    const float x = random.Range(-0.5f, 0.5f);
    // Gives -0.2 to 0.65 along z, so the dog lands more often ahead of the hero's z than behind
    // it, with up to 0.5 to either side.
    const float z = random.Range(0.0f, 0.85f) - 0.2f;
    GetTransform().SetLocalPosition(HeroPosition() + glm::vec3(x, 0.0f, z));
    GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    isOut = false;
}

// A new target within reach leaves the dog where it is, so it can run straight from one enemy to
// the next.
void Dog::OnNewTargetFound() {
    const Creature::Creature* target = m_Target.Get();
    if (target != nullptr &&
        glm::distance(HeroPosition(), target->GetTransform().Position()) > ValidDistance()) {
        ResetPosition();
    }
}

void Dog::OnTargetMissing() {
    ResetPosition();
}

void Dog::UpdateSummon() {
    const float dt = GetWorld().GetTime().deltaTime;
    // Counted before the early returns below, so the cooldown also runs down with no target or one
    // out of reach.
    if (coolDown > 0.0f) {
        coolDown -= dt;
    }
    const Creature::Creature* target = m_Target.Get();
    if (target == nullptr) {
        return;
    }
    const glm::vec3 targetPos = target->GetTransform().Position();
    // Reach is measured from the hero, so the dog cannot be drawn ever further away. A target that
    // leaves reach only halts it here; the way back is through OnNewTargetFound or
    // OnTargetMissing.
    if (glm::distance(HeroPosition(), targetPos) >= ValidDistance()) {
        return;
    }
    isOut = true;
    const glm::vec3 here = GetTransform().Position();
    // Stopping at 0.9 of the radius leaves the target's position inside the trigger ball. With
    // radius 0.5 the dog halts at 0.45.
    if (glm::distance(here, targetPos) <= radius * 0.9f) {
        return;
    }
    const glm::vec3 offset = targetPos - here;
    const float length = glm::length(offset);
    // Dividing by a length near zero would give a useless direction, so the dog then neither moves
    // nor turns.
    const glm::vec3 dir = length < 1e-5f ? glm::vec3(0.0f) : offset / length;
    GameManager* run = gameManager.Get();
    const float forward = run != nullptr ? run->Formula().GetPlayerSpeedForward() : 0.0f;
    // The fixed 3 on top of the forward speed lets the dog gain ground while the hero runs: at
    // forward speed 5 it runs at 8.
    const float speed = forward + 3.0f;
    GetTransform().SetPosition(here + dir * speed * dt);
    if (length >= 1e-5f) {
        GetTransform().SetForward(dir);
    }
}

void Dog::MarkRelease(std::function<void()> onRelease) {
    // Calling an empty std::function would throw. The callback runs before the dog is told to
    // destroy itself.
    if (onRelease) {
        onRelease();
    }
    GetSceneObject().Destroy();
}

std::int64_t Dog::AttackEnemy(BaseEnemy* enemy) {
    if (enemy == nullptr) {
        return 0;
    }
    const float share = hpPercentDamage * static_cast<float>(enemy->CurrentHealth());
    // Small shares round to nothing: at 0.005, health 1000 loses 5, but health 80 gives 0.4, so 0,
    // and no health event is raised.
    const std::int64_t damage = GameFormula::Round(share);
    if (damage > 0) {
        enemy->OnHealthValueChange.Invoke(nullptr, DamageOrigin::Dog, -damage, false, false);
    }
    return damage;
}

// The damage passed in is ignored; the amount comes from AttackEnemy. The hero's hit event goes
// out even when that is 0, and death is checked last, so a kill is reported after its hit.
void Dog::OnHitEnemy(BaseEnemy* enemy, std::int64_t /*damage*/, bool, bool) {
    const std::int64_t damage = AttackEnemy(enemy);
    if (BaseHero* hero = SummonHero(gameManager.Get());
        hero != nullptr && !hero->OnDogHitEnemy.Empty()) {
        hero->OnDogHitEnemy.Invoke(enemy, damage);
    }
    if (enemy != nullptr && (enemy->IsDead() || enemy->CurrentHealth() <= 0)) {
        OnKillEnemy(enemy);
    }
}

void Dog::OnKillEnemy(BaseEnemy* enemy) {
    if (BaseHero* hero = SummonHero(gameManager.Get());
        hero != nullptr && !hero->OnDogKillEnemy.Empty()) {
        hero->OnDogKillEnemy.Invoke(enemy);
    }
}

void Dog::OnTriggerEnter(Engine::Collider& other) {
    // Told once per contact, not on every step of it: the dog stands in other bodies a lot.
    if (EnemyOf(other) == nullptr && !IsFriendly(other)) {
        Engine::Log::Error("[Projectile] hit something but not valid target.");
    }
}

// Uses the stay event so that a dog resting against its target bites again after each cooldown
// without having to leave and re-enter.
void Dog::OnTriggerStay(Engine::Collider& other) {
    if (coolDown > 0.0f) {
        return;
    }
    BaseEnemy* enemy = EnemyOf(other);
    // It bites the enemy it was sent after, not whatever it brushes on the way.
    if (enemy == nullptr || enemy->IsDead() ||
        static_cast<Creature::Creature*>(enemy) != m_Target.Get()) {
        return;
    }
    OnHitEnemy(enemy, 0, false, false);
    // Restarted only after a bite; contacts rejected above leave the dog ready.
    coolDown = FullCoolDown();
}

}  // namespace Quarn::Game
