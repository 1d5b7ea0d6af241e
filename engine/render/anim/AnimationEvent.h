#pragma once

#include <string>

namespace Engine {

/// A call that an animation state makes at a point of its timeline: the name of the function
/// to call on the animated object's components and its optional arguments.
struct AnimationEvent {
    float time = 0.0f;  // seconds into the state's clip
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
    std::string stateName;  // filled in when the event fires
};

}  // namespace Engine
