// CreatureConfig: the authored configuration every creature kind starts from.
#pragma once

#include <string>

namespace Quarn::Creature {

// First version: only what the character spawner reads so far.
class CreatureConfig {
public:
    virtual ~CreatureConfig() = default;
    /// Key of the object template of the creature's body.
    std::string AssetRefPrefab3D;
    /// Experience the creature is worth when killed.
    int Exp = 3;
};

}  // namespace Quarn::Creature
