/*
 * Drives an enemy that flees: it runs up the lane, veers to one side, stops, and dies if it is
 * still alive. InitProcess comes first for each life of a creature: it cancels the run left from
 * the previous life and stores a new cancellation source, whose token SkillStart hands to
 * StartRun. The waits in StartRun end early through that token, and after each one the creature is
 * looked up again before use. One process object can serve several creatures, so what belongs to a
 * single run is kept in the coroutine's locals, not in the fields.
 */
#include "enemy_skills/movement/RunSkillProcess.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "creatures/Creature.h"
#include "creatures/enemy/BaseEnemy.h"
#include "enemy_skills/common/CastLife.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsBody.h"
#include "run/GameManager.h"
#include "run/formula/GameFormula.h"

namespace Quarn::Game {

namespace {

constexpr glm::vec3 kUpTheLane(0.0f, 0.0f, 1.0f);

Engine::PhysicsBody* BodyOf(Creature::Creature& creature) {
    return creature.GetSceneObject().GetComponent<Engine::PhysicsBody>();
}

}  // namespace

// The absolute value keeps the hero's part of the speed positive whichever sign the formula gives.
// A hero speed of -4 with relativeSpeed 1.5 gives 5.5; without a run the result is relativeSpeed
// alone.
float RunSkillProcess::RunSpeed(const Creature::Creature& creature) const {
    GameManager* run = creature.Run();
    const float hero = run != nullptr ? run->Formula().GetPlayerSpeedForward() : 0.0f;
    return std::abs(hero) + relativeSpeed;
}

void RunSkillProcess::InitProcess(Creature::Creature& creature) {
    const void* key = &creature.GetSceneObject();
    // The old source must be cancelled before its entry is overwritten: the earlier run holds a
    // token of that source, and cancelling the new one would not reach it.
    if (auto found = asyncCancelDict.find(key); found != asyncCancelDict.end()) {
        found->second->Cancel();
    }
    // Stored before the body check, so a creature without a body still has an entry and SkillStart
    // does not report it as unbound.
    asyncCancelDict[key] = std::make_shared<Engine::CancellationSource>();
    creature.GetTransform().SetForward(kUpTheLane);
    Engine::PhysicsBody* body = BodyOf(creature);
    if (body == nullptr) {
        Engine::Log::Error("The fleeing enemy '{}' has no physics body; it cannot run",
                           creature.GetSceneObject().Name());
        return;
    }
    body->SetVelocity(glm::vec3(0.0f));
}

Engine::Task<void> RunSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const auto found = asyncCancelDict.find(&creature->GetSceneObject());
    if (found == asyncCancelDict.end()) {
        Engine::Log::Error("The enemy '{}' flees with a run it was never given; it stays",
                           creature->GetSceneObject().Name());
        co_return;
    }
    // Ends without a message because InitProcess has already logged the missing body.
    if (BodyOf(*creature) == nullptr) {
        co_return;
    }
    // Taken before the run starts, so a later rebinding that replaces the entry cannot switch this
    // run to the new life's source.
    const Engine::CancellationToken token = found->second->Token();
    co_await StartRun(creature, runAwayTime, token);
}

// True means the full time passed and the token is still not cancelled. The second test covers a
// cancel that arrives just as the wait completes.
Engine::Task<bool> RunSkillProcess::CheckGoStraight(float runTime,
                                                    Engine::CancellationToken token) {
    auto wait = Engine::Delay(runTime, token).Quietly();
    if (!co_await wait) {
        co_return false;
    }
    co_return !token.IsCancelled();
}

Engine::Task<bool> RunSkillProcess::CheckRunTooFar(float runTime, Engine::CancellationToken token) {
    co_return co_await CheckGoStraight(runTime, token);
}

Engine::Task<void> RunSkillProcess::StartRun(Creature::Creature* creature, float totalTime,
                                             Engine::CancellationToken token) {
    const EnemySteps::CastLife life(*creature);
    // The body is held through a Ref because the run suspends several times; it is tested again
    // before each later use.
    const Engine::Ref<Engine::PhysicsBody> body(BodyOf(*creature));
    if (!body) {
        co_return;
    }
    // A draw of 1 turns by -rotateAngle, another draw by +rotateAngle: with 50, the yaw changes by
    // -50 or +50 degrees.
    const float side = random_.Get().Range(0, 2) == 1 ? -rotateAngle : rotateAngle;
    // Set once for the whole straight leg, so a change in the hero's speed shows in the runner's
    // speed only from the turn on.
    body->SetVelocity(glm::vec3(0.0f, 0.0f, RunSpeed(*creature)));
    if (!co_await CheckGoStraight(totalTime, token)) {
        co_return;
    }
    // Killed while it ran: the pooled body has nowhere to turn to.
    Creature::Creature* runner = life.Get();
    if (runner == nullptr) {
        co_return;
    }
    Engine::Transform* turned = &runner->GetTransform();
    const glm::vec3 startForward = turned->Forward();
    const glm::vec3 euler = turned->EulerAngles() + glm::vec3(0.0f, side, 0.0f);
    const Engine::Ref<Creature::Creature> owner(runner);
    // Each update applies the current rotation to the forward taken before the turn, so the path
    // bends along with the body. RunSpeed is read again every time, which lets the turn follow the
    // hero's speed. Killing the tween stops the body.
    rotateRunTween =
        Engine::Tweens::Rotate(*turned, glm::quat(glm::radians(euler)), rotateTime)
            .OnUpdate([this, turned, body, owner, startForward] {
                if (Engine::PhysicsBody* moving = body.Get(); moving != nullptr && owner) {
                    moving->SetVelocity(turned->Rotation() * startForward * RunSpeed(*owner));
                }
            })
            .OnKill([body] {
                if (Engine::PhysicsBody* moving = body.Get()) {
                    moving->SetVelocity(glm::vec3(0.0f));
                }
            });
    // Another creature's turn may overwrite the shared field during the wait below; this copy
    // makes sure the cancel branch kills this run's own tween.
    const Engine::Tween turn = rotateRunTween;
    // Covers the turn and the stand together: with 2 and 3 seconds, death comes 5 seconds after
    // the turn begins.
    if (!co_await CheckRunTooFar(rotateTime + destroyTime, token)) {
        Engine::Tween running = turn;
        running.Kill();
        // Leaves the creature as InitProcess sets it up, facing up the lane with no velocity, so a
        // half-finished turn does not carry over.
        if (Creature::Creature* left = owner.Get()) {
            left->GetTransform().SetForward(kUpTheLane);
            if (Engine::PhysicsBody* moving = body.Get()) {
                moving->SetVelocity(glm::vec3(0.0f));
            }
        }
        co_return;
    }
    // The end of the run is the runner's death, with all that an enemy's death brings (its
    // event, its drop, experience and gold); its pool takes it back from there.
    if (Creature::Creature* fled = life.Get(); fled != nullptr && fled->CurrentHealth() > 0) {
        if (auto* enemy = dynamic_cast<BaseEnemy*>(fled)) {
            enemy->OnDeath();
        }
    }
}

}  // namespace Quarn::Game
