// FollowPlayerWalk: keeps an object a fixed distance ahead of the hero along the lane.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Creature::Enemy {

/// Each frame the object's z becomes the run's hero node z + keepDist; x and y stay. Without a
/// run or a hero node nothing moves.
class FollowPlayerWalk : public Engine::Component {
public:
    void OnUpdate() override;

    float keepDist = 2.4f;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::FollowPlayerWalk;
}  // namespace Quarn::Game
