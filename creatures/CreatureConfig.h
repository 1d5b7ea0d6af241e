// CreatureConfig: the authored fighting numbers and skills of one kind of creature.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Skill {
class SkillConfig;
}  // namespace Quarn::Skill

namespace Quarn::Creature {

/// A configuration asset shared by every creature of its kind. Creatures read it and never
/// write it: the spawners key their pools by the asset's identity, and one creature's change
/// would leak into all the others.
class CreatureConfig {
public:
    CreatureConfig() = default;
    virtual ~CreatureConfig() = default;

    std::string ID;
    /// Template of the creature's body.
    Engine::ObjectTemplate AssetRefPrefab3D;
    std::int32_t MaxHealth = 0;
    std::int32_t Attack = 0;
    float Defense = 0.0f;
    /// Experience the creature is worth when killed.
    std::int32_t Exp = 3;
    /// The creature's skills, in order.
    std::vector<std::shared_ptr<const Skill::SkillConfig>> Skills;
};

}  // namespace Quarn::Creature
