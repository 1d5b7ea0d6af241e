// AimPlayerFireSkillProcess: the rival companion's fire, dropped ahead of the running hero.
#include "enemy_skills/processes/AimPlayerFireSkillProcess.h"

#include <glm/gtc/quaternion.hpp>

#include "creatures/Creature.h"
#include "creatures/enemy/controllers/BrotherMonsterController.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/projectiles/BrotherFireBallProjectile.h"
#include "enemy_skills/projectiles/HeroContact.h"
#include "engine/async/Awaitables.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "run/GameManager.h"
#include "run/formula/GameFormula.h"

namespace Quarn::Game {

namespace {

constexpr float kTurnWait = 0.25f;
// Added to the hero's height, which lifts the marker slightly above the hero's position.
constexpr float kMarkerHeight = 0.15f;
constexpr glm::vec3 kStraightDown(0.0f, -1.0f, 0.0f);

}  // namespace

// The lead covers both the time the marker shows and the time the fire needs to fall. With a
// forward speed of 4, aimTime 1 and flySpeed 6, the fall takes 3 / 6 = 0.5 seconds and the lead is
// 4 * 1.5 + 0.25 = 6.25. Without a run the lead is just zOffset.
float AimPlayerFireSkillProcess::GetZOffsetWhenAim(const Creature::Creature& caster) const {
    const float speed = config != nullptr ? config->flySpeed : 0.0f;
    // A fire that does not fall gets no lead for its fall.
    const float fall = speed > 0.0f ? yOffset / speed : 0.0f;
    GameManager* run = caster.Run();
    const float forward = run != nullptr ? run->Formula().GetPlayerSpeedForward() : 0.0f;
    return forward * (aimTime + fall) + zOffset;
}

glm::vec3 AimPlayerFireSkillProcess::GetFireSpawnPos(const glm::vec3& aimPos) const {
    return aimPos + glm::vec3(0.0f, yOffset, 0.0f);
}

Engine::SceneObject* AimPlayerFireSkillProcess::CreateAimObj(Creature::Creature& creature) {
    if (!aimObj.IsValid()) {
        return nullptr;
    }
    const glm::vec3 hero = EnemySteps::HeroPosition(creature);
    const glm::vec3 at(hero.x, hero.y + kMarkerHeight, hero.z + GetZOffsetWhenAim(creature));
    return EnemySteps::CreateProjectileObject(aimObj, creature, at);
}

Engine::Task<void> AimPlayerFireSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || !castObj.IsValid()) {
        co_return;
    }
    // The cast suspends twice before the fire appears, so the caster is kept as a Ref and checked
    // for life after each wait.
    const Engine::Ref<Creature::Creature> caster(creature);
    // The turn runs alongside the cast, which goes on after kTurnWait whether or not the turn has
    // ended.
    RotateToHero(creature).Detach();
    co_await Engine::Delay(kTurnWait);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    Engine::SceneObject* marker = CreateAimObj(*caster.Get());
    // The fire's position comes from the marker, so a cast without one ends here and drops
    // nothing.
    if (marker == nullptr) {
        co_return;
    }
    // Fixed when the marker appears: the fire comes down on the marked spot even if the hero
    // changes speed or lane during aimTime. It is also a copy, so the marker object is not needed
    // after the wait.
    const glm::vec3 firePoint = GetFireSpawnPos(marker->GetTransform().Position());
    co_await Engine::Delay(aimTime);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    Creature::Creature& thrower = *caster.Get();
    Engine::SceneObject* fire = EnemySteps::CreateProjectileObject(castObj, thrower, firePoint);
    if (fire == nullptr) {
        co_return;
    }
    // A quarter turn about x takes local +z to -y, so the fire's forward axis matches
    // kStraightDown.
    fire->GetTransform().SetRotation(
        glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    // A missing configuration leaves attack, speed and range at zero. The hit callback holds a
    // plain this, so the process must still exist when the fire touches something.
    if (auto* ball = fire->GetComponent<EnemyNormalProjectile>()) {
        const float multiplier = config != nullptr ? config->atkMultiplier : 0.0f;
        const float speed = config != nullptr ? config->flySpeed : 0.0f;
        const float range = config != nullptr ? config->atkRange : 0.0f;
        ball->Setup(
            thrower.Attack() * multiplier, speed, range, kStraightDown,
            [this](Engine::Collider& touched, const glm::vec3& hitPosition) {
                OnCastObjCollision(touched, hitPosition);
            },
            0.0f);
    }
    thrower.RecordCastObj(fire);
    co_await Engine::NextFrame();
}

// The effect appears for whatever collider is touched, as long as a creature is bound; the heal
// further needs the collider to be the hero's.
void AimPlayerFireSkillProcess::OnCastObjCollision(Engine::Collider& collider,
                                                   const glm::vec3& hitPosition) {
    Creature::Creature* bound = creature.Get();
    if (collisionObj.IsValid() && bound != nullptr) {
        EnemySteps::CreateProjectileObject(collisionObj, *bound, hitPosition);
    }
    if (EnemyShot::HeroOf(collider) == nullptr) {
        return;
    }
    // Only the rival companion heals from its fire; another caster's hit just hurts.
    if (auto* rival = dynamic_cast<Creature::Enemy::BrotherMonsterController*>(bound)) {
        rival->OnHitHero();
    }
}

}  // namespace Quarn::Game
