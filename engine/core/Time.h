// Engine::Time: the clocks of one World, advanced by the frame loop.
#pragma once

#include <cstdint>

namespace Engine {

/// Which clock a wait or a tween follows: game time (scaled, stops at time scale 0) or real
/// time (unscaled, runs while the game is paused).
enum class TimeMode { Scaled, Unscaled };

/// The time of one World. The frame loop writes it at the start of each frame; everything else
/// reads it (`GetWorld().GetTime().deltaTime`). Game code may set `timeScale` (0 pauses game
/// time and fixed steps, but not unscaled time), `fixedDeltaTime` and `maximumDeltaTime`.
struct Time {
    /// Game seconds of this frame: the unscaled delta (capped at maximumDeltaTime) times
    /// timeScale. Inside a fixed step it reads fixedDeltaTime.
    float deltaTime = 0.0f;
    /// Real seconds of this frame, not scaled.
    float unscaledDeltaTime = 0.0f;
    /// Game seconds since the world started (sum of deltaTime).
    double time = 0.0;
    /// Real seconds since the world started (sum of unscaledDeltaTime).
    double unscaledTime = 0.0;
    /// Real seconds since start-up; in the headless driver equal to unscaledTime.
    double realtimeSinceStartup = 0.0;
    /// Multiplier from real to game time; 0 pauses game time and fixed steps.
    float timeScale = 1.0f;
    /// Game seconds per fixed (physics) step.
    float fixedDeltaTime = 0.02f;
    /// Cap on one frame's real delta before scaling, so one stall cannot run away.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Game time at which the last fixed step ran.
    double fixedTime = 0.0;
    /// Frames started since the world was created (1 during the first frame).
    int64_t frameCount = 0;
    /// Game seconds since the last single scene load.
    double timeSinceLevelLoad = 0.0;
    /// Whether a fixed step is running.
    bool inFixedStep = false;
};

}  // namespace Engine
