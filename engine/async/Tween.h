// Engine::Tween: a handle on a running tween, with its fluent settings.
#pragma once

#include <functional>
#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Ease.h"
#include "engine/async/Task.h"
#include "engine/async/TweenCore.h"
#include "engine/core/Time.h"

namespace Engine {

class SceneObject;

/// A handle on a tween made by the functions in Tweens.h. Settings are fluent and meant to
/// be chained right after creation, before the first frame steps it:
/// `Tweens::Scale(t, glm::vec3(1), 0.2f).SetEase(Ease::OutSine).SetTimeMode(TimeMode::Unscaled)`.
/// A tween plays at once (after its delay), steps at the frame loop's tween step on scaled or
/// unscaled time, and is killed when it completes (unless SetAutoKill(false)), when Kill is
/// called, or when the scene object it is bound to is destroyed. An empty or killed handle
/// ignores every call. Cheap to copy; copies refer to the same tween.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    /// Easing curve (default OutQuad; Linear for sequences).
    Tween& SetEase(Ease ease);
    /// A custom curve from 0..1 to the progress to apply (0 maps to start, 1 to the end).
    Tween& SetEase(std::function<float(float)> curve);
    /// Seconds to wait before starting.
    Tween& SetDelay(float seconds);
    /// Number of loops (-1 for ever) and how each replays.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Scaled (default: stops at time scale 0) or unscaled time.
    Tween& SetTimeMode(TimeMode mode);
    /// Shorthand for SetTimeMode(Unscaled) when set.
    Tween& SetUnscaled(bool unscaled = true);
    /// Whether it is killed when it completes (default true).
    Tween& SetAutoKill(bool autoKill);
    /// Binds the tween to an object: it is killed when the object is destroyed, and then none
    /// of its callbacks runs (OnKill neither), since they were written for a living target.
    Tween& SetTarget(SceneObject* target);
    /// Called once when it starts (after its delay).
    Tween& OnStart(std::function<void()> callback);
    /// Called after every step that changed the value.
    Tween& OnUpdate(std::function<void()> callback);
    /// Called at the end of every loop.
    Tween& OnStepComplete(std::function<void()> callback);
    /// Called once when the last loop ends.
    Tween& OnComplete(std::function<void()> callback);
    /// Called once when it is killed (after OnComplete when it completed), except when its
    /// target was destroyed.
    Tween& OnKill(std::function<void()> callback);

    /// Resumes a paused tween.
    void Play();
    /// Pauses; it keeps its place.
    void Pause();
    /// Pauses when playing, plays when paused.
    void TogglePause();
    /// Starts again from the beginning (rewinding the value), playing.
    void Restart(bool includeDelay = true);
    /// Kills it, jumping to the end first when complete is set (firing OnComplete).
    void Kill(bool complete = false);
    /// Jumps to the end and completes it.
    void Complete();
    /// Jumps to seconds into its loops; keeps playing when andPlay is set, else pauses.
    void Goto(float seconds, bool andPlay = false);

    /// Whether the tween exists and was not killed.
    bool IsActive() const { return core_ && !core_->killed; }
    /// Whether it is active and not paused.
    bool IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
    /// Whether its last loop has ended.
    bool IsComplete() const { return core_ && core_->complete; }
    /// Seconds of one loop.
    float Duration() const { return core_ ? core_->duration : 0.0f; }
    /// Seconds played into its loops (delay excluded).
    float Elapsed() const { return core_ ? core_->elapsed : 0.0f; }
    /// Loops completed so far.
    int CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
    /// Whether the handle refers to a live tween.
    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& other) const { return core_ == other.core_; }

    /// A task that finishes when the tween completes and throws OperationCancelled when it is
    /// killed first; cancelling the token kills the tween.
    Task<void> AwaitCompletion(CancellationToken token = {}) const;
    /// The same without an exception: true when the tween completed (or the handle is empty),
    /// false when it was killed first or the wait was cancelled (which kills it too). Await it
    /// through Quietly() to be told an owner's cancellation quietly as well:
    ///     auto turn = tween.AwaitCompletionQuietly();
    ///     auto turned = turn.Quietly();
    ///     if (!co_await turned) co_return;
    Task<bool> AwaitCompletionQuietly(CancellationToken token = {}) const;

    /// The shared state (for Sequence and the runner).
    const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace Engine
