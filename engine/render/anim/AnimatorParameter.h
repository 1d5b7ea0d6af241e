#pragma once

#include <string>

namespace Engine {

/// The kinds of animator parameter. A trigger is a bool that a transition consumes.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// One named parameter of an animator and its value. Floats, ints and bools/triggers keep
/// their value in the field of their kind.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;
};

}  // namespace Engine
