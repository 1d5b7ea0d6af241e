// Engine::HeadlessDriver: runs a World with a fixed delta, for tests and headless runs.
#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

class World;

/// Steps a World with the same delta every frame, so a run is reproducible: tests and the
/// headless game use it. No sleeping, no wall clock.
class HeadlessDriver {
public:
    /// Drives world with delta seconds per frame (default 1/60).
    explicit HeadlessDriver(World& world, float delta = 1.0f / 60.0f);

    /// Runs exactly frames frames (stopping early when a quit is requested); returns how many
    /// ran.
    int64_t RunFrames(int64_t frames);
    /// Runs until the condition holds (checked before each frame) or maxFrames ran or a quit
    /// was requested; true when the condition held.
    bool RunUntil(const std::function<bool()>& condition, int64_t maxFrames = 100000);
    /// Runs frames until seconds of unscaled time have passed; returns how many ran.
    int64_t RunSeconds(double seconds);
    /// The fixed delta.
    float Delta() const { return delta_; }
    void SetDelta(float delta) { delta_ = delta; }

private:
    World& world_;
    float delta_;
};

}  // namespace Engine
