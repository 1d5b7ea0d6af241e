// FollowPlayerWalk: keeps an object a fixed distance ahead of the hero along the lane.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quarn::Creature {
class Creature;
}  // namespace Quarn::Creature

namespace Quarn::Creature::Enemy {

/// Each frame the object's z becomes the hero node z + keepDist of the run that the creature on
/// the same object fights in; x and y stay. Without such a creature, a run or a hero node
/// nothing moves.
class FollowPlayerWalk : public Engine::Component {
public:
    void OnUpdate() override;

    float keepDist = 2.4f;

private:
    // Found once, at the first frame: the creature may be added to the object after this.
    Engine::Ref<Creature> walker_;
    bool looked_ = false;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::FollowPlayerWalk;
}  // namespace Quarn::Game
