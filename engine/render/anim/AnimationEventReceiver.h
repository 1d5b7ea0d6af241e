#pragma once

#include "engine/render/anim/AnimationEvent.h"

namespace Engine {

/// Implemented by components that want the animation events of an Animator on their object:
/// each event of a playing state arrives here with its function name and arguments.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    /// One event fired by the Animator on the same object.
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace Engine
