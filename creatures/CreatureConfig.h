// CreatureConfig: the configuration every creature is made from.
#pragma once

#include <string>

namespace Quarn::Creature {

// First version: only what the run manager reads so far.
class CreatureConfig {
public:
    virtual ~CreatureConfig() = default;
    std::string ID;
    /// The key of the object template of the creature's body.
    std::string AssetRefPrefab3D;
};

}  // namespace Quarn::Creature
