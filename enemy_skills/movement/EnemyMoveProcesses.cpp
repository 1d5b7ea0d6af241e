/*
 * Coroutines that move or turn an enemy, pull the hero toward it, or clear an animator flag once
 * it is hurt. Those that run on past a wait take a CastLife at the start and ask it again after
 * waiting, because a pooled enemy can die and return as a new life in between. Smooth motion is
 * handed to tweens or detached turns that run beside the coroutine, which merely waits for a
 * matching time or ends at once. The lunge also keeps its starting place and box size in the
 * process itself, where its completion callback and EndProcess both read them.
 */
#include "enemy_skills/movement/EnemyMoveProcesses.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "creatures/Creature.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/controllers/SimpleMonsterController.h"
#include "enemy_skills/common/CastLife.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/anim/Animator.h"
#include "run/GameManager.h"

namespace Quarn::Game {

namespace {

using EnemySteps::CastLife;
using EnemySteps::WaitInLife;

// Null both without a run and when the run's node reference is empty, so callers need one check
// for either case.
Engine::SceneObject* HeroNode(const Creature::Creature& creature) {
    GameManager* run = creature.Run();
    return run != nullptr ? run->m_HeroNode.Get() : nullptr;
}

}  // namespace

// --- drift ---------------------------------------------------------------------------------

float KeepRandomMoveSkillProcess::GetNextRandomPosX(float originPosX) {
    // An end of the band closer than minMoveDist is replaced by the enemy's own x, so the draw can
    // only lead away from that edge. With width 2 and distance 0.25, x = 0.8 draws from -1 to 0.8,
    // while x = 0 draws from -1 to 1.
    const float half = mapWidth / 2.0f;
    const float min = originPosX - minMoveDist < -half ? originPosX : -half;
    const float max = originPosX + minMoveDist > half ? originPosX : half;
    return random_.Get().Range(min, max);
}

Engine::Task<void> KeepRandomMoveSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const CastLife life(*creature);
    while (Creature::Creature* mover = life.Get()) {
        const float x = mover->GetTransform().Position().x;
        const float target = GetNextRandomPosX(x);
        const float speed = random_.Get().Range(speedRange.first, speedRange.second);
        // Constant speed whatever the distance: 0.5 units at speed 2 take 0.25 s. A speed of zero
        // or less gives duration 0 instead of a division by zero.
        const float duration = speed > 0.0f ? std::abs(target - x) / speed : 0.0f;
        Engine::Transform* moved = &mover->GetTransform();
        // Only this life's drift moves the body: a pooled enemy taken out again stands still.
        Engine::Tweens::To([moved] { return moved->Position().x; },
                           [moved, life](float value) {
                               if (life.Holds()) {
                                   // The position is read afresh and only x replaced, so changes
                                   // made to y and z during the drift survive.
                                   glm::vec3 at = moved->Position();
                                   at.x = value;
                                   moved->SetPosition(at);
                               }
                           },
                           target, duration, &mover->GetSceneObject());
        // Waits exactly as long as the tween, so the next leg is drawn from where this one ends.
        if (!co_await WaitInLife(life, duration)) {
            co_return;
        }
    }
}

// --- lunge ---------------------------------------------------------------------------------

Engine::Task<void> WalkForwardSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    auto* body = creature->GetSceneObject().GetComponent<Engine::BoxCollider>();
    if (body == nullptr) {
        Engine::Log::Error("The lunge of '{}' needs a box body; it stays where it is",
                           creature->GetSceneObject().Name());
        co_return;
    }
    // Must be read before the widening below, since this is the size put back afterwards. Only the
    // box's x grows.
    originSize = body->Size();
    body->SetSize(originSize + glm::vec3(kLaneWideExtra, 0.0f, 0.0f));
    Engine::Transform& moved = creature->GetTransform();
    originPos = moved.Position();
    if (Engine::SceneObject* hero = HeroNode(*creature)) {
        const glm::vec3 heroAt = hero->GetTransform().Position();
        // Faces the middle of the lane at the hero's height and depth, not the hero's own x.
        // Detached, so the turn overlaps the lunge.
        RotateToPosition(&moved, glm::vec3(0.0f, heroAt.y, heroAt.z), 0.0f, 0.2f, -1.0f).Detach();
    }
    const CastLife life(*creature);
    // The box may be gone when the tween completes; the reference then yields null and only the
    // position is restored.
    const Engine::Ref<Engine::BoxCollider> box(body);
    // Lower z is toward the hero: from z = 5 with dist 1 the enemy glides to 4 over walkTime.
    Engine::Tweens::To([&moved] { return moved.Position().z; },
                       [&moved](float z) {
                           glm::vec3 at = moved.Position();
                           at.z = z;
                           moved.SetPosition(at);
                       },
                       originPos.z - dist, walkTime, &creature->GetSceneObject())
        .SetEase(Engine::Ease::Linear)
        .OnComplete([this, &moved, box, life] {
            // A lunge whose enemy died and came back for another life leaves that life alone.
            if (!life.Holds()) {
                return;
            }
            moved.SetPosition(originPos);
            if (Engine::BoxCollider* collider = box.Get()) {
                collider->SetSize(originSize);
            }
        });
    // Keeps the skill running for the length of the lunge. Putting the enemy back is left to the
    // completion callback, not to code after this wait.
    co_await Engine::Delay(walkTime);
}

void WalkForwardSkillProcess::EndProcess(Creature::Creature* owner) {
    if (owner == nullptr) {
        return;
    }
    // The tween goes first; still running, it would overwrite the z restored on the next line.
    Engine::Tweens::Kill(owner->GetSceneObject());
    owner->GetTransform().SetPosition(originPos);
    if (auto* body = owner->GetSceneObject().GetComponent<Engine::BoxCollider>()) {
        body->SetSize(originSize);
    }
}

// --- launch --------------------------------------------------------------------------------

Engine::Task<void> EnemyGoStraightSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const CastLife life(*creature);
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    co_await Engine::Delay(animWaitTime);
    // The body is looked up only after the wind-up, so an enemy that died meanwhile is not
    // launched. The velocity is replaced whole, leaving no sideways or vertical part.
    if (Creature::Creature* mover = life.Get()) {
        if (auto* body = mover->GetSceneObject().GetComponent<Engine::PhysicsBody>()) {
            body->SetVelocity(glm::vec3(0.0f, 0.0f, -speed));
        }
    }
    co_await Engine::NextFrame();
}

// --- face ----------------------------------------------------------------------------------

Engine::Task<void> RotateToPlayerProcess::SkillStart(Creature::Creature* creature) {
    // Awaited rather than detached, so the skill lasts as long as the turn.
    co_await RotateToHero(creature);
}

// --- pull ----------------------------------------------------------------------------------

Engine::Task<void> AttrackSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const CastLife life(*creature);
    RotateToHero(creature).Detach();
    // The wait shrinks as action speed rises: 0.5 s at coefficient 2 becomes 0.25 s. The detached
    // turn goes on meanwhile.
    co_await Engine::Delay(EnemySteps::ActionDelay(animDelay, *creature));
    Creature::Creature* puller = life.Object();
    if (puller == nullptr) {
        co_return;
    }
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    if (castFX.IsValid()) {
        if (Engine::SceneObject* fx =
                castFX.Instantiate(puller->GetWorld(), EnemySteps::CastParent(*puller))) {
            fx->GetTransform().SetPosition(puller->GetTransform().Position());
        }
    }
    // Looked up after the sound and effect, which therefore appear even when there is no hero to
    // pull.
    Engine::SceneObject* hero = HeroNode(*puller);
    if (hero == nullptr) {
        co_return;
    }
    const glm::vec3 heroAt = hero->GetTransform().Position();
    // Unit direction from hero to enemy. With the hero at the origin, the enemy at (3, 0, 4) and
    // attrackDist 0.5, it is (0.6, 0, 0.8) and the hero ends at (0.3, 0, 0.4). The hero's height
    // is kept, so a height difference shortens the pull along the ground.
    const glm::vec3 v = EnemySteps::NormalizeOrZero(puller->GetTransform().Position() - heroAt);
    const glm::vec3 to(heroAt.x + v.x * attrackDist, heroAt.y, heroAt.z + v.z * attrackDist);
    Engine::Transform* pulled = &hero->GetTransform();
    // Tied to the hero's scene object, not the enemy's, and not awaited: the skill ends while the
    // pull is still under way.
    Engine::Tweens::To([pulled] { return pulled->Position(); },
                       [pulled](glm::vec3 at) { pulled->SetPosition(at); }, to, attrackTime, hero);
}

// --- walk after the hero -------------------------------------------------------------------

Engine::Task<void> WalkToHeroSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const CastLife life(*creature);
    // Turning runs on its own beside the loop; the steps below follow the direct line to the hero,
    // not the facing.
    ContinueRotateToHero(creature, 999.0f, checkRotateInterval, maxRotateAngleEachTime).Detach();
    while (Creature::Creature* walker = life.Get()) {
        // Taken anew for every step, so the walk follows a moving hero; it is zero when the two
        // positions practically coincide.
        const glm::vec3 toHero = EnemySteps::NormalizeOrZero(EnemySteps::HeroPosition(*walker) -
                                                             walker->GetTransform().Position());
        // Distance for one interval: speed 1 over 0.1 s moves 0.1 units, or 0.2 for a monster with
        // action coefficient 2.
        glm::vec3 step = toHero * walkSpeed * checkRotateInterval;
        if (const auto* monster =
                dynamic_cast<const Creature::Enemy::SimpleMonsterController*>(walker)) {
            step *= monster->ActionSpeedCoef();
        }
        walker->GetTransform().SetPosition(walker->GetTransform().Position() + step);
        if (!co_await WaitInLife(life, checkRotateInterval)) {
            co_return;
        }
    }
}

// --- wake ----------------------------------------------------------------------------------

Engine::Task<void> DragonWakeProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    auto* enemy = dynamic_cast<BaseEnemy*>(creature);
    auto* animator = creature->GetSceneObject().GetComponentInChildren<Engine::Animator>();
    if (enemy == nullptr || animator == nullptr) {
        co_return;
    }
    const CastLife life(*creature);
    // The animator can disappear during the waits, so it is held by reference and checked again
    // before use.
    const Engine::Ref<Engine::Animator> sleeper(animator);
    while (true) {
        bool cancelled = false;
        const bool lived = co_await WaitInLife(life, kCheckInterval, &cancelled);
        if (cancelled) {
            co_return;  // stopped, not ended: nothing to tell
        }
        const BaseEnemy* boss = dynamic_cast<const BaseEnemy*>(life.Object());
        const bool hurt = boss != nullptr && boss->CurrentHealth() < boss->MaxHealth();
        Engine::Log::Info("enemy.MaxHealth > enemy.CurrentHealth? {}", hurt ? "True" : "False");
        // Tested before hurt, so a boss whose life ended in this interval never has its flag
        // cleared, though its last state is still logged.
        if (!lived) {
            co_return;
        }
        if (hurt) {
            break;
        }
    }
    if (Engine::Animator* found = sleeper.Get()) {
        found->SetBool(boolName, false);
    }
}

}  // namespace Quarn::Game
