/*
 * Passes a controller's state names and speeds on to an animator. The controller calls Init to
 * subscribe and ResetSpeed when a new life begins.
 */
#include "creatures/enemy/controllers/NewMonsterAnimController.h"

#include "creatures/enemy/controllers/SimpleMonsterController.h"
#include "engine/render/anim/Animator.h"

namespace Quarn::Creature::Enemy {

void NewMonsterAnimController::Init(SimpleMonsterController& controller) {
    handler = &controller;
    // Nothing here guards against a second Init; the controller's animBound_ keeps the
    // subscription to one.
    controller.OnChangeState.Add(this, &NewMonsterAnimController::ChangeAnimState);
}

void NewMonsterAnimController::ChangeAnimState(const std::string& stateName, float playSpeed) {
    Engine::Animator* target = animator.Get();
    if (target == nullptr) {
        return;
    }
    // Set before the name is tested, so a change without a state name still updates the speed.
    target->SetSpeed(playSpeed);
    // A controller that has cast nothing yet names no state: the animator keeps its own.
    if (!stateName.empty()) {
        target->CrossFade(stateName, kCrossFade);
    }
}

void NewMonsterAnimController::ResetSpeed() {
    if (Engine::Animator* target = animator.Get()) {
        target->SetSpeed(1.0f);
        if (!idleState.empty()) {
            target->Play(idleState);
        }
    }
}

void NewMonsterAnimController::OnDestroy() {
    // The controller may be destroyed first, in which case there is no event left to leave.
    if (SimpleMonsterController* controller = handler.Get()) {
        controller->OnChangeState.Remove(this, &NewMonsterAnimController::ChangeAnimState);
    }
}

}  // namespace Quarn::Creature::Enemy
