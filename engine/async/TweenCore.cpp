#include "engine/async/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "engine/async/TweenLeaving.h"

namespace Engine::detail {
namespace {

constinit thread_local std::uint64_t leavingRunners = 0;

void MarkKilled(TweenCore& tween) {
    tween.killed = true;
    ++leavingRunners;
}

}  // namespace

std::uint64_t& TweensLeavingRunners() noexcept {
    return leavingRunners;
}

float TweenCore::TotalDuration() const {
    if (loops < 0) {
        return -1.0f;
    }
    return duration * static_cast<float>(loops < 1 ? 1 : loops);
}

float TweenCore::Eased(float t) const {
    if (customEase) {
        return customEase(t);
    }
    // The curves nearly every tween steps on (sequences and paths linearly, the default, the
    // drops' arcs), worked out as Easing::Evaluate does, without the call.
    const float c = std::clamp(t, 0.0f, 1.0f);
    if (ease == Ease::Linear) {
        return c;
    }
    if (ease == Ease::OutQuad) {
        return 1.0f - (1.0f - c) * (1.0f - c);
    }
    if (ease == Ease::InOutQuad) {
        return c < 0.5f ? 2.0f * c * c : 1.0f - std::pow(-2.0f * c + 2.0f, 2.0f) / 2.0f;
    }
    return Easing::Evaluate(ease, t);
}

void TweenCore::DropForDeadTarget() {
    // The callbacks were written for a living target and typically reach into it (its
    // components, its transform); once it is gone none of them may run, and their captures
    // are let go now rather than when the last handle goes.
    MarkKilled(*this);
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
}

void TweenCore::EnsureBegun() {
    if (begun) {
        return;
    }
    if (TargetDead()) {
        DropForDeadTarget();
        return;
    }
    // Set first so that a call from inside onStart does not capture the start values or fire
    // onStart again.
    begun = true;
    Begin();
    if (onStart) {
        onStart();
    }
}

void TweenCore::Advance(float dt) {
    if (killed || complete || !playing) {
        return;
    }
    if (TargetDead()) {
        DropForDeadTarget();
        return;
    }
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) {
            return;
        }
        // Time beyond the delay goes into the first loop: delay 0.5 with 0.4 waited and a step of
        // 0.3 leaves 0.2 to play.
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    EnsureBegun();
    Render(elapsed + dt);
}

void TweenCore::Render(float position) {
    if (TargetDead()) {
        DropForDeadTarget();
        return;
    }
    // Inside a tween's only loop, as nearly every frame of one is: the general path below with
    // what it would find there (loop 0, no loop passed, not finishing) taken as read. The
    // progress is computed as there, bit for bit.
    if (loops == 1 && position >= 0.0f && position < duration) {
        elapsed = position;
        Apply(Eased((position - 0.0f * duration) / duration), 0);
        if (onUpdate) {
            onUpdate();
        }
        return;
    }
    const float total = TotalDuration();
    const int loopCount = loops < 1 ? 1 : loops;
    bool finishing = false;
    if (position < 0.0f) {
        position = 0.0f;
    }
    if (total >= 0.0f && position >= total) {
        position = total;
        finishing = true;
    }
    elapsed = position;

    int loopIndex = 0;
    float t = 1.0f;
    if (duration > 0.0f) {
        loopIndex = static_cast<int>(std::floor(position / duration));
        float local = position - static_cast<float>(loopIndex) * duration;
        if (finishing) {
            loopIndex = loopCount - 1;
            local = duration;
        }
        t = local / duration;
    } else if (finishing) {
        loopIndex = loopCount - 1;
    }
    const int passed = finishing ? loopCount : loopIndex;
    if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) {
        t = 1.0f - t;
    }
    Apply(Eased(t), loopIndex);
    if (onUpdate) {
        onUpdate();
    }
    while (completedLoops < passed && !killed) {
        ++completedLoops;
        if (onStepComplete) {
            onStepComplete();
        }
    }
    if (finishing && !complete && !killed) {
        complete = true;
        if (onComplete) {
            onComplete();
        }
        if (autoKill && !nested && complete && !killed) {
            MarkKilled(*this);
            if (onKill) {
                onKill();
            }
        }
    }
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) {
        return;
    }
    if (TargetDead()) {
        DropForDeadTarget();
        return;
    }
    if (completeFirst) {
        Complete();
    }
    if (!killed) {
        MarkKilled(*this);
        if (onKill) {
            onKill();
        }
    }
}

void TweenCore::Complete() {
    if (killed || complete) {
        return;
    }
    if (TargetDead()) {
        DropForDeadTarget();
        return;
    }
    EnsureBegun();
    const float total = TotalDuration();
    if (total >= 0.0f) {
        delayElapsed = delay;
        Render(total);
        return;
    }
    // Endless loops have no end to jump to: finish at the end of the current loop's value.
    Apply(Eased(1.0f), completedLoops);
    complete = true;
    if (onComplete) {
        onComplete();
    }
}

void TweenCore::Restart(bool includeDelay) {
    if (killed) {
        return;
    }
    completedLoops = 0;
    complete = false;
    playing = true;
    delayElapsed = includeDelay ? 0.0f : delay;
    // Before Begin there are no captured start values to write back.
    if (begun) {
        Rewind();
        if (!TargetDead()) {
            Apply(Eased(0.0f), 0);
        }
    }
    elapsed = 0.0f;
}

}  // namespace Engine::detail
