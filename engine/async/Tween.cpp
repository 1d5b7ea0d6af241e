/*
 * Passes a handle's settings and commands on to the shared TweenCore, which does the stepping, and
 * turns its end into tasks. Settings need only a core and return the handle for chaining; playback
 * commands also need a tween that isn't killed. Both awaiting tasks wait until the core is
 * complete or killed, then read which it was. They differ in reporting a kill or cancellation: one
 * throws, the other returns false.
 */
#include "engine/async/Tween.h"

#include "engine/async/Awaitables.h"
#include "engine/core/SceneObject.h"

namespace Engine {
namespace {

// The wait for a tween's end, quiet: its cancellation is told, not thrown.
WaitAwaiter TweenEnd(const std::shared_ptr<detail::TweenCore>& core, CancellationToken token) {
    // Named, not written inside the co_await: see the note in Awaitables.h.
    std::function<bool()> ended = [core] { return core->complete || core->killed; };
    WaitAwaiter wait = WaitUntil(std::move(ended), std::move(token));
    wait.Quietly();
    return wait;
}

Task<void> AwaitTween(std::shared_ptr<detail::TweenCore> core, CancellationToken token) {
    if (!core) {
        co_return;
    }
    WaitAwaiter wait = TweenEnd(core, std::move(token));
    if (!co_await wait) {
        // Only a cancelled wait gets here, so the tween is stopped where it stands, without
        // jumping to its end.
        core->Kill(false);
        throw OperationCancelled();
    }
    // With auto-kill a finished tween is both complete and killed, so complete, not killed, tells
    // success from an early kill.
    if (!core->complete) {
        throw OperationCancelled();
    }
}

Task<bool> AwaitTweenQuietly(std::shared_ptr<detail::TweenCore> core, CancellationToken token) {
    if (!core) {
        co_return true;
    }
    WaitAwaiter wait = TweenEnd(core, std::move(token));
    if (!co_await wait) {
        core->Kill(false);
        co_return false;
    }
    co_return core->complete;
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (core_) {
        core_->ease = ease;
        // Eased tries the custom curve first, so a leftover one would hide the new ease.
        core_->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
    if (core_) {
        core_->customEase = std::move(curve);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_) {
        core_->delay = seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Any negative count becomes -1 (endless) and 0 becomes 1: -3 gives -1, 4 stays 4.
        core_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetTimeMode(TimeMode mode) {
    if (core_) {
        core_->timeMode = mode;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    return SetTimeMode(unscaled ? TimeMode::Unscaled : TimeMode::Scaled);
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) {
        core_->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::SetTarget(SceneObject* target) {
    if (core_) {
        core_->hasTarget = target != nullptr;
        core_->targetLife = target != nullptr ? target->Life() : nullptr;
        core_->targetKey = target;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (core_) {
        core_->onStart = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (core_) {
        core_->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (core_) {
        core_->onStepComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) {
        core_->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (core_) {
        core_->onKill = std::move(callback);
    }
    return *this;
}

// A completed tween kept by SetAutoKill(false) stays put, since Advance returns while complete is
// set; Restart clears that.
void Tween::Play() {
    if (IsActive()) {
        core_->playing = true;
    }
}

void Tween::Pause() {
    if (IsActive()) {
        core_->playing = false;
    }
}

void Tween::TogglePause() {
    if (IsActive()) {
        core_->playing = !core_->playing;
    }
}

void Tween::Restart(bool includeDelay) {
    if (IsActive()) {
        core_->Restart(includeDelay);
    }
}

void Tween::Kill(bool complete) {
    if (IsActive()) {
        core_->Kill(complete);
    }
}

void Tween::Complete() {
    if (IsActive()) {
        core_->Complete();
    }
}

void Tween::Goto(float seconds, bool andPlay) {
    if (!IsActive()) {
        return;
    }
    core_->EnsureBegun();
    // Marks the delay as spent, or the next Advance would still wait it out.
    core_->delayElapsed = core_->delay;
    // Render clamps and catches up on loops: with duration 2 and 3 loops, 5 seconds lands halfway
    // through the third, and a fresh tween fires onStepComplete twice.
    core_->Render(seconds);
    core_->playing = andPlay;
}

Task<void> Tween::AwaitCompletion(CancellationToken token) const {
    // The task gets its own share of the core, so it can outlive this handle.
    return AwaitTween(core_, std::move(token));
}

Task<bool> Tween::AwaitCompletionQuietly(CancellationToken token) const {
    return AwaitTweenQuietly(core_, std::move(token));
}

}  // namespace Engine
