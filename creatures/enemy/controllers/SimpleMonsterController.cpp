/*
 * Turns a skill cast into cooldowns and an animation change, both scaled by actionSpeedCoef.
 * CastSkill runs the skill, sets the pauses and then announces the skill's name through
 * ChangeState, which the bound animation controller hears. Enrage and SetActionSpeed alter the
 * same coefficient, so it must never be 0: the cooldowns divide by it.
 */
#include "creatures/enemy/controllers/SimpleMonsterController.h"

#include <algorithm>

#include "creatures/enemy/controllers/NewMonsterAnimController.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/core/SceneObject.h"

namespace Quarn::Creature::Enemy {

void SimpleMonsterController::OnCreate() {
    currentState.clear();
    BindAnimController();
}

void SimpleMonsterController::OnStart() {
    StartController();
}

void SimpleMonsterController::StartController() {
    // A template sets its binder after the component was added, so the binding may wait till now.
    BindAnimController();
    // Announces the state again for a binder that was attached just above; an empty name passes on
    // the speed alone.
    ChangeState(currentState);
    UpdateAttackTarget();
}

void SimpleMonsterController::BindAnimController() {
    if (animBound_) {
        return;
    }
    if (NewMonsterAnimController* binder = newAnimController.Get()) {
        binder->Init(*this);
        // Set only after a binder was found, so a failed try at creation can be repeated at start.
        animBound_ = true;
    }
}

void SimpleMonsterController::Init(std::shared_ptr<const CreatureConfig> creatureConfig,
                                   float hpCoef, float atkCoef) {
    // Runs first, so that UpdateFX below reads the coefficient as the base leaves it for the new
    // life.
    BaseEnemy::Init(std::move(creatureConfig), hpCoef, atkCoef);
    // The last life's enrage must not stay visible, nor keep the animation fast.
    UpdateFX();
    if (NewMonsterAnimController* binder = newAnimController.Get()) {
        binder->ResetSpeed();
    }
}

Engine::Task<void> SimpleMonsterController::CastSkill(Skill::BaseSkill* skill) {
    // The process makes its own objects; only the creature's own cast instantiates castObj.
    skill->CastSkill(*this);
    SetSkillCD(skill);
    OnCastSkill(skill->GetSkillName());
    co_return;
}

void SimpleMonsterController::OnCastSkill(const std::string& skillName) {
    ChangeState(skillName);
}

void SimpleMonsterController::SetSkillCD(Skill::BaseSkill* castSkill) {
    const float c = actionSpeedCoef;
    const float animPause = castSkill->animPlayCoolDown() / c;
    const float otherPause = otherSkillCD * NormalAtkCoolDownMulti() / c;
    for (const auto& skill : Skills()) {
        if (skill.get() == castSkill) {
            continue;
        }
        // Taking the largest value means a cast never shortens a wait. At speed 2, an animation
        // pause of 1 s and another pause of 3 s become 0.5 and 1.5: a skill with 1 s left now
        // waits 1.5 s, and one with 4 s left keeps its 4.
        skill->SetCDTime(std::max({animPause, otherPause, skill->GetCurCDTime()}), -1.0f);
    }
    SetCastSkillCD(castSkill);
}

void SimpleMonsterController::SetCastSkillCD(Skill::BaseSkill* skill) {
    // Speed 2 passes 0.5 and speed 4 passes 0.25, so a faster creature gets a smaller cooldown
    // factor.
    skill->SetFullCD(1.0f / actionSpeedCoef);
}

void SimpleMonsterController::ChangeState(const std::string& stateName) {
    currentState = stateName;
    OnChangeState.Invoke(stateName, actionSpeedCoef);
}

void SimpleMonsterController::Crazy() {
    // Enrages add up, from 1 to 2 to 3. OnChangeState is not invoked here, so the animation takes
    // the new speed at the next state change.
    actionSpeedCoef += 1.0f;
    UpdateFX();
}

void SimpleMonsterController::SetActionSpeed(float speedCoef) {
    actionSpeedCoef = speedCoef;
    UpdateFX();
}

void SimpleMonsterController::UpdateFX() {
    if (Engine::SceneObject* fx = speedUpFX.Get()) {
        // Exactly 1 counts as normal speed and hides the effect, so lowering the speed again also
        // switches it off.
        fx->SetActive(actionSpeedCoef > 1.0f);
    }
}

}  // namespace Quarn::Creature::Enemy
