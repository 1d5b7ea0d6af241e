#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Engine {

/// The root of an effect template: it plays every particle system under it, and ends when
/// its duration has passed (or, with no duration, when no particle is left). Ending hands
/// the effect to its end action (the pool that made it puts it back), or, without one,
/// destroys its object. Stop ends emission and lets the particles finish; Clear removes them.
class Effect : public Component {
public:
    using EndAction = std::function<void(Effect&)>;

    /// Seconds until the effect ends by itself; negative: when its particles are gone.
    float Duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    /// What ending does instead of destroying the object.
    void SetEndAction(EndAction action) { endAction_ = std::move(action); }
    bool HasEndAction() const { return static_cast<bool>(endAction_); }

    /// Starts (or restarts) the effect and its particle systems.
    void Play();
    /// Stops emitting; `clear` removes the particles too.
    void Stop(bool clear = false);
    /// Removes the particles.
    void Clear();
    /// Ends the effect now (end action or destruction); false when it was not playing.
    bool End();
    /// Whether the effect runs (played and not yet ended).
    bool IsPlaying() const { return playing_; }
    /// Seconds since Play.
    float Elapsed() const { return elapsed_; }

    void OnEnable() override;
    void OnUpdate() override;

private:
    float duration_ = 1.0f;
    float elapsed_ = 0.0f;
    bool playing_ = false;
    EndAction endAction_;
};

}  // namespace Engine
