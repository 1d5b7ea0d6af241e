#pragma once

#include "engine/render/anim/AnimatorStateInfo.h"

namespace Engine {

class AnimationStateMachine;

/// Code attached to a state of a state machine: it runs when the state is entered, on
/// every update while the state plays (also during a cross-fade into or out of it) and
/// when the state is left. Each animator gets its own instance per state, so a
/// behaviour's fields are that animator's. Types are registered by name in
/// StateMachineBehaviourRegistry and configured from the state machine's JSON.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    /// The state has begun (the first frame of a cross-fade into it, or a direct play).
    virtual void OnStateEnter(AnimationStateMachine& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    /// One animator update while the state plays; `deltaTime` is the frame's game time.
    virtual void OnStateUpdate(AnimationStateMachine& animator, const AnimatorStateInfo& state,
                               float deltaTime) {
        (void)animator;
        (void)state;
        (void)deltaTime;
    }
    /// The state has ended (the end of a cross-fade out of it, or a direct play elsewhere).
    virtual void OnStateExit(AnimationStateMachine& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
};

}  // namespace Engine
