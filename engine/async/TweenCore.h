// Engine::detail::TweenCore: the state and stepping shared by every kind of tween.
#pragma once

#include <functional>
#include <memory>

#include "engine/async/Ease.h"
#include "engine/core/Time.h"
#include "engine/core/Trackable.h"

namespace Engine {

/// How a tween with several loops plays each loop after the first.
enum class LoopType {
    Restart,      ///< from the start again
    Yoyo,         ///< backwards, then forwards, ...
    Incremental,  ///< on from where the last loop ended
};

namespace detail {

/// The state of one tween. Subclasses capture their start values in Begin and write the
/// value for an eased progress in Apply. Stepped by the TweenRunner (or by the Sequence that
/// contains it). Not for direct use: go through Tween and the Tweens functions.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    /// Moves the tween on by dt seconds of its clock.
    void Advance(float dt);
    /// Jumps to position (seconds into the loops, delay excluded), firing callbacks.
    void Render(float position);
    /// Stops the tween for good; jumps to the end first when complete is set.
    void Kill(bool complete);
    /// Jumps to the end, firing completion.
    void Complete();
    /// Back to the start (values rewound when it had begun), playing.
    void Restart(bool includeDelay);
    /// Length of all loops; negative when it loops forever.
    float TotalDuration() const;
    /// Kills it without a callback, as for a tween whose target has been destroyed.
    void DropForDeadTarget();
    /// Whether the target it is bound to has been destroyed.
    bool TargetDead() const { return hasTarget && !(targetLife && targetLife->alive); }
    /// Captures start values and fires OnStart, once.
    void EnsureBegun();
    /// The eased value of a raw progress.
    float Eased(float t) const;

    // Settings.
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::function<float(float)> customEase;
    TimeMode timeMode = TimeMode::Scaled;
    bool autoKill = true;
    bool hasTarget = false;
    std::shared_ptr<LifeFlag> targetLife;
    const void* targetKey = nullptr;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // State.
    bool killed = false;
    bool playing = true;
    bool begun = false;
    bool complete = false;
    bool nested = false;
    float delayElapsed = 0.0f;
    float elapsed = 0.0f;
    int completedLoops = 0;

protected:
    virtual void Begin() {}
    /// Writes the value for an eased progress; loopIndex counts completed loops.
    virtual void Apply(float easedProgress, int loopIndex) = 0;
    virtual void Rewind() {}
};

}  // namespace detail
}  // namespace Engine
