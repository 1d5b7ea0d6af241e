#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// A snapshot of one playing state: which it is and how far it has played. The normalized
/// time counts whole plays before the point (2.25 is a quarter into the third loop).
struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    /// True when this is the state called `stateName`.
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

}  // namespace Engine
