// Start points that some creature classes offer their projectile processes.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace Quarn::Creature::Enemy {

// First version: only what the enemy skill processes call so far.

/// A creature whose straight shots start from a point of its own.
class IStraightProjectile {
public:
    virtual ~IStraightProjectile() = default;
    virtual glm::vec3 GetStraightProjectileStartPos() = 0;
};

/// A creature whose heavy shots start from a point of its own.
class IHeavyProjectile {
public:
    virtual ~IHeavyProjectile() = default;
    virtual glm::vec3 GetHeavyProjectileStartPos() = 0;
};

/// A creature with two or more start points for its double shots.
class IDoubleProjectile {
public:
    virtual ~IDoubleProjectile() = default;
    virtual std::vector<glm::vec3> GetDoubleProjectileStartPos() = 0;
};

/// A creature that fires one homing projectile from each of its start points.
class IMultiTrackPlayerProjectile {
public:
    virtual ~IMultiTrackPlayerProjectile() = default;
    virtual std::vector<glm::vec3> GetProjectileStartPos() = 0;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::IDoubleProjectile;
using Creature::Enemy::IHeavyProjectile;
using Creature::Enemy::IStraightProjectile;
}  // namespace Quarn::Game

namespace Quarn::Game {
using Creature::Enemy::IMultiTrackPlayerProjectile;
}  // namespace Quarn::Game

namespace Quarn::Skill {
using Creature::Enemy::IDoubleProjectile;
using Creature::Enemy::IHeavyProjectile;
using Creature::Enemy::IMultiTrackPlayerProjectile;
using Creature::Enemy::IStraightProjectile;
}  // namespace Quarn::Skill
