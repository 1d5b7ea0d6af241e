// AnimStateBehaviours: small behaviours that enemy animator states carry.
#pragma once

#include <string>

#include "engine/render/anim/StateMachineBehaviour.h"

/// Plays its state (and the whole animator with it) at its speed, and leaves the animator at
/// speed 1, whatever the speed was before.
class AttackStateSpeedControl : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::AnimationStateMachine& animator,
                      const Engine::AnimatorStateInfo& state) override;
    void OnStateExit(Engine::AnimationStateMachine& animator,
                     const Engine::AnimatorStateInfo& state) override;

    float speed = 1.0f;
};

/// Holds a boolean parameter at status while its state plays, and keeps the combo and roll
/// triggers from piling up meanwhile.
class BoolOperator1 : public Engine::StateMachineBehaviour {
public:
    void OnStateUpdate(Engine::AnimationStateMachine& animator,
                       const Engine::AnimatorStateInfo& state, float deltaTime) override;

    std::string boolName;
    bool status = false;
};

/// Holds a boolean parameter at the opposite of status from the state's entry on.
class BoolOperator2 : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::AnimationStateMachine& animator,
                      const Engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(Engine::AnimationStateMachine& animator,
                       const Engine::AnimatorStateInfo& state, float deltaTime) override;

    std::string boolName;
    bool status = false;
};

/// Reports in a float parameter how long its state has played in game time (so it stands
/// still while the game is paused); 0 once the state is left.
class ResetTimer : public Engine::StateMachineBehaviour {
public:
    void OnStateUpdate(Engine::AnimationStateMachine& animator,
                       const Engine::AnimatorStateInfo& state, float deltaTime) override;
    void OnStateExit(Engine::AnimationStateMachine& animator,
                     const Engine::AnimatorStateInfo& state) override;

    std::string timerName;
    float time = 0.0f;
};

namespace Quarn::Creature::Enemy {

/// Makes the four behaviours known to state machine files by their class names. Idempotent.
void RegisterAnimStateBehaviours();

}  // namespace Quarn::Creature::Enemy
