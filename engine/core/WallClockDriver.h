// Engine::WallClockDriver: runs a World in real time until a quit is requested.
#pragma once

#include <cstdint>

namespace Engine {

class World;

/// Steps a World with the measured wall-clock time between frames and sleeps to hold the
/// world's target frame rate (none when it is -1). Used by the windowed game.
class WallClockDriver {
public:
    explicit WallClockDriver(World& world);

    /// Runs until the world requests a quit (or maxFrames ran, when positive); then sends
    /// OnApplicationQuit. Returns the number of frames run.
    int64_t Run(int64_t maxFrames = -1);

private:
    World& world_;
};

}  // namespace Engine
