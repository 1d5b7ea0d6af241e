#include "creatures/skills/BaseSkillProcess.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/vector_angle.hpp>

#include "creatures/Creature.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/CastTaskOwner.h"
#include "creatures/skills/DangerHint.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/formula/GameFormula.h"

namespace Quarn::Skill {

namespace {

constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// A cast started on behalf of its caster's cast owner rather than of whatever task happens to
// start it (an enemy's controller, whose tasks its pool cancels when it takes the dead enemy
// back); the process and what it starts inherit that owner.
Engine::Task<void> StartCast(const Engine::TaskOwner* /*owner*/, BaseSkillProcess* process,
                             Creature::Creature* caster) {
    co_await process->SkillStart(caster);
}

}  // namespace

Game::BaseHero* BaseSkillProcess::RunHero(const Creature::Creature* creature) {
    Game::GameManager* run = creature != nullptr ? creature->gameManager.Get() : nullptr;
    return run != nullptr ? run->GameData().Hero() : nullptr;
}

void BaseSkillProcess::Init(const SkillConfig& boundConfig, BaseSkill& boundSkill,
                            Creature::Creature& boundCreature) {
    config = &boundConfig;
    skill = &boundSkill;
    // Assignment replaces an earlier cast step, while the end step below is appended, so each
    // further Init on the same skill adds one more EndProcess call.
    boundSkill.castSkillAction = [this](Creature::Creature& caster) {
        StartCast(&caster.CastTasks(), this, &caster).Detach();
    };
    // The end step remembers its own creature: the asset's field names whoever was bound last.
    boundSkill.endSkillAction.push_back([this, owner = Engine::Ref<Creature::Creature>(
                                                   boundCreature)] { EndProcess(owner.Get()); });
    creature = boundCreature;
    // Runs last so that an override already finds config, skill and creature set.
    InitProcess(boundCreature);
}

// The default cast has no effect and only lets one frame pass.
Engine::Task<void> BaseSkillProcess::SkillStart(Creature::Creature* /*caster*/) {
    co_await Engine::NextFrame();
}

void BaseSkillProcess::CreateAimObj(const glm::vec3& startPos, const Engine::ObjectTemplate& aimObj,
                                    const glm::vec3& dir, const glm::vec3& offset) {
    Game::BaseHero* hero = RunHero(creature.Get());
    if (!aimObj.IsValid() || hero == nullptr) {
        return;
    }
    const glm::vec3 heroPos = hero->GetHeroPosition();
    Engine::SceneObject* aim = aimObj.Instantiate(hero->GetWorld(), Game::CastObjNode());
    if (aim == nullptr) {
        return;
    }
    // The midpoint puts the marker between both ends: startPos z 10 and hero z 2 give z 6, and the
    // offset is added unscaled.
    aim->GetTransform().SetPosition(offset + (startPos + heroPos) * 0.5f);
    aim->GetTransform().SetForward(dir);
    if (auto* hint = aim->GetComponent<DangerHintBase>()) {
        hint->StartShow(startPos, heroPos, 0.0f);
    }
}

Engine::Task<void> BaseSkillProcess::RotateToHero(Creature::Creature* caster) {
    co_await RotateToHero(caster, 0.0f, 0.2f, -1.0f);
}

// The hero's position is read once, when the turn starts, so a hero who moves during rotateTime is
// not followed. Without a caster or hero it finishes without waiting.
Engine::Task<void> BaseSkillProcess::RotateToHero(Creature::Creature* caster, float offsetAngle,
                                                  float rotateTime, float absMaxRotateAngle) {
    Game::BaseHero* hero = RunHero(caster);
    if (caster == nullptr || hero == nullptr) {
        co_return;
    }
    co_await RotateToPosition(&caster->GetTransform(), hero->GetTransform().Position(), offsetAngle,
                              rotateTime, absMaxRotateAngle);
}

Engine::Task<void> BaseSkillProcess::RotateToCenter(Creature::Creature* caster) {
    Creature::Creature* turner = caster != nullptr ? caster : creature.Get();
    Game::BaseHero* hero = RunHero(turner);
    if (turner == nullptr || hero == nullptr) {
        co_return;
    }
    const glm::vec3 heroPos = hero->GetTransform().Position();
    co_await RotateToPosition(&turner->GetTransform(), glm::vec3(heroPos.x, heroPos.y, 0.0f), 0.0f,
                              0.2f, -1.0f);
}

Engine::Task<void> BaseSkillProcess::ContinueRotateToHero(Creature::Creature* caster,
                                                          float duration, float detectInterval,
                                                          float maxRotateAngle) {
    if (caster == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> owner(caster);
    // A zero interval gives infinity or NaN here, which the next check turns into no turning at
    // all.
    const float quotient = duration / detectInterval;
    if (!std::isfinite(quotient)) {
        co_return;
    }
    // The small subtraction keeps rounding noise just above a whole number from adding a step. A
    // real remainder still rounds up: 0.5 s at 0.2 s intervals is 2.5, so three steps run and take
    // about 0.6 s.
    const int steps = static_cast<int>(std::ceil(quotient - 1e-4f));
    for (int i = 0; i < steps; ++i) {
        // Looked up again in each round because the caster may have been destroyed or disabled
        // while the last turn was awaited.
        Creature::Creature* live = owner.Get();
        if (live == nullptr || live->IsDestroyed() || !live->IsActiveAndEnabled()) {
            co_return;
        }
        // Each round aims afresh at the hero, so maxRotateAngle limits one interval, not the whole
        // duration: 10 degrees per 0.2 s allows at most 50 degrees per second.
        co_await RotateToHero(live, 0.0f, detectInterval, maxRotateAngle);
    }
}

Engine::Task<void> BaseSkillProcess::RotateToPosition(Engine::Transform* rotatedObj,
                                                      glm::vec3 targetPosition, float offsetAngle,
                                                      float rotateTime, float absMaxRotateAngle) {
    if (rotatedObj == nullptr) {
        co_return;
    }
    const glm::vec3 away =
        glm::angleAxis(glm::radians(offsetAngle), kUp) * (rotatedObj->Position() - targetPosition);
    if (glm::length(away) <= 1e-6f) {
        co_return;
    }
    glm::quat target = Engine::Transform::LookRotation(away, kUp);
    if (absMaxRotateAngle > 0.0f) {
        const glm::vec3 forward = rotatedObj->Forward();
        const glm::vec2 from(forward.x, forward.z);
        const glm::vec2 to(away.x, away.z);
        float angle = 0.0f;
        if (glm::length(from) > 1e-6f && glm::length(to) > 1e-6f) {
            // Positive turns run from +z toward +x, as a turn about +y does.
            angle = glm::degrees(std::atan2(from.y * to.x - from.x * to.y, glm::dot(from, to)));
        }
        angle = std::clamp(angle, -absMaxRotateAngle, absMaxRotateAngle);
        target = glm::angleAxis(glm::radians(angle), kUp) * rotatedObj->Rotation();
    }
    Engine::Tween turn = Engine::Tweens::Rotate(*rotatedObj, target, rotateTime);
    turn.OnComplete([rotatedObj, target] { rotatedObj->SetRotation(target); });
    // A turn stopped from outside ends like a finished one: the pool that takes a dead caster
    // back stops its object's tweens, and the cast that awaited the turn goes on after the
    // death. Only the cast's own cancellation ends it here.
    std::function<bool()> over = [turn] { return !turn.IsActive() || turn.IsComplete(); };
    Engine::WaitAwaiter wait = Engine::WaitUntil(std::move(over));
    wait.Quietly();
    if (!co_await wait) {
        // The cast's callers go on after a turn, so its cancellation still reaches them as
        // an exception: one throw here instead of a throw and a rethrow.
        turn.Kill(false);
        throw Engine::OperationCancelled();
    }
}

// Lets the Shuffle template in the header draw from the run's random source without the header
// including it.
Engine::Random& BaseSkillProcess::ShuffleSource() {
    return Game::RunRandom::Source();
}

// Only movement along z is forecast: a forward speed of 5 and 2 s put the hero 10 units further
// along z, with x and y unchanged. A standing hero stays in place, and without a hero the result
// is the origin, which callers cannot tell from a real position.
glm::vec3 BaseSkillProcess::PredictHeroPos(float arrivedTime) const {
    Game::BaseHero* hero = RunHero(creature.Get());
    if (hero == nullptr) {
        return glm::vec3(0.0f);
    }
    // Can be dereferenced because RunHero returns a hero only when the creature and its run both
    // exist.
    Game::GameManager& run = *creature->gameManager;
    const float forward = hero->IsMoving() ? run.Formula().GetPlayerSpeedForward() : 0.0f;
    return hero->GetHeroPosition() + glm::vec3(0.0f, 0.0f, forward * arrivedTime);
}

}  // namespace Quarn::Skill
