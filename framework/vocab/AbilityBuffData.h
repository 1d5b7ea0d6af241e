// AbilityBuffData: one stat change, an ability key with a value.
#pragma once

#include <string>

namespace Quarn::Game {

/// An ability key ("Health", "CritRate") with the amount it changes by; talents list their
/// buffs in it and the hero sheet applies each as a buff of that key and value.
struct AbilityBuffData {
    std::string key;
    float value = 0.0f;

    /// An independent copy.
    AbilityBuffData Copy() const { return *this; }
};

}  // namespace Quarn::Game
