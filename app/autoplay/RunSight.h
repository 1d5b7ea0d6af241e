// RunSight: what the scripted player sees of the run to steer by, read from the run's lists.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "app/autoplay/Steering.h"

namespace Quarn::Game {
class GameManager;
}  // namespace Quarn::Game

namespace Quarn::Autoplay {

/// The run as the steering sees it in one frame: the live enemies within reach of the hero
/// (the steering reads no others), the enemies' shots in flight and the flags of the live
/// gates, gathered from the run's own lists (no scene walk) into lists kept from frame to
/// frame, so that a frame's look allocates nothing once they have grown.
class RunSight {
public:
    /// The view for a hero at hero; its lists hold until the next call.
    Steering::View See(Game::GameManager& run, const glm::vec3& hero);

private:
    std::vector<glm::vec3> enemies_;
    std::vector<Steering::Shot> shots_;
    std::vector<Steering::Flag> flags_;
};

}  // namespace Quarn::Autoplay
